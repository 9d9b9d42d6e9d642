; The Zelvin installer. Built by the "installer" target of the win64 and win32
; builds (installer/CMakeLists.txt), which passes:
;   STAGE_DIR  the stage folder laid out as an installation
;   OUT_FILE   the installer to write
;   VERSION    the project's four-part version
;   ARCH       x64 or x86
;   ICON       the installer's icon
;   UNICON     the uninstaller's icon
;
; Silent use: Setup.exe /S [/NOLOGON] [/NOSHORTCUT] [/D=C:\Folder]   (/D must come last)
;             Uninstall.exe /S [/REMOVESETTINGS]
Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!include MUI2.nsh
!include x64.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include Sections.nsh
!include WordFunc.nsh
!include StrFunc.nsh
${StrStr}

!define PRODUCT "Zelvin"
!define PUBLISHER "Zelvin developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zelvin"
!define TASK_NAME "Zelvin"
; The program's hidden window and its Exit command, as its tray menu sends it.
!define PROGRAM_WINDOW "Norvane Wireless UI"
!define PROGRAM_EXIT 32772
; Where the simulated adapter keeps the access point's settings.
!define STORE_FOLDER "ZelvinSimAdapter"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUT_FILE}"
!if ${ARCH} == "x64"
  InstallDir "$PROGRAMFILES64\${PRODUCT}"
!else
  InstallDir "$PROGRAMFILES32\${PRODUCT}"
!endif
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} ${ARCH} installer"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (C) 2026 ${PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${UNICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_SMALLDESC
!define MUI_WELCOMEPAGE_TEXT "$(TEXT_Welcome)"
!define MUI_FINISHPAGE_RUN "$INSTDIR\Zelvin.exe"
!define MUI_FINISHPAGE_RUN_TEXT "$(TEXT_RunNow)"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\ReadMe.txt"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
; The uninstaller speaks the language the installation was made in.
!define MUI_LANGDLL_REGISTRY_ROOT HKLM
!define MUI_LANGDLL_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MUI_LANGDLL_REGISTRY_VALUENAME "InstallerLanguage"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "TradChinese"
!insertmacro MUI_RESERVEFILE_LANGDLL

LangString TEXT_Welcome ${LANG_ENGLISH} "Setup will install Zelvin ${VERSION} on your computer. Zelvin runs a USB wireless adapter as an access point and keeps its icon in the notification area.$\r$\n$\r$\nIf Zelvin is running, Setup closes it first.$\r$\n$\r$\nClick Next to continue."
LangString TEXT_Welcome ${LANG_TRADCHINESE} "安裝程式將在您的電腦上安裝 Zelvin ${VERSION}。Zelvin 能把 USB 無線網路卡當作無線基地台使用，並在通知區域顯示圖示。$\r$\n$\r$\n若 Zelvin 正在執行，安裝程式會先將它關閉。$\r$\n$\r$\n請按「下一步」繼續。"
LangString TEXT_RunNow ${LANG_ENGLISH} "Start Zelvin now"
LangString TEXT_RunNow ${LANG_TRADCHINESE} "立即啟動 Zelvin"
LangString DESC_Program ${LANG_ENGLISH} "Zelvin, the simulated adapter library NvAPAPI.dll, the station-mode companion, language and help files."
LangString DESC_Program ${LANG_TRADCHINESE} "Zelvin、模擬網卡程式庫 NvAPAPI.dll、用戶端模式切換程式、語言檔與說明檔。"
LangString DESC_Shortcut ${LANG_ENGLISH} "A shortcut in the Start menu."
LangString DESC_Shortcut ${LANG_TRADCHINESE} "在「開始」功能表建立捷徑。"
LangString DESC_Logon ${LANG_ENGLISH} "Start Zelvin in the notification area when you log on (with administrator rights, without asking)."
LangString DESC_Logon ${LANG_TRADCHINESE} "登入時自動在通知區域啟動 Zelvin（以系統管理員權限執行，不再詢問）。"
LangString DESC_RemoveSettings ${LANG_ENGLISH} "Also delete the access point's stored settings (name, password, channel, access list)."
LangString DESC_RemoveSettings ${LANG_TRADCHINESE} "同時刪除已儲存的基地台設定（名稱、密碼、頻道、存取清單）。"
LangString NAME_Logon ${LANG_ENGLISH} "Start at logon"
LangString NAME_Logon ${LANG_TRADCHINESE} "登入時啟動"
LangString NAME_Shortcut ${LANG_ENGLISH} "Start menu shortcut"
LangString NAME_Shortcut ${LANG_TRADCHINESE} "開始功能表捷徑"
LangString NAME_RemoveSettings ${LANG_ENGLISH} "Access point settings"
LangString NAME_RemoveSettings ${LANG_TRADCHINESE} "基地台設定"
LangString MSG_StillRunning ${LANG_ENGLISH} "Zelvin is still running. Exit it from its icon in the notification area, then choose Retry."
LangString MSG_StillRunning ${LANG_TRADCHINESE} "Zelvin 仍在執行。請從通知區域的圖示結束 Zelvin，再按「重試」。"
LangString MSG_Only64 ${LANG_ENGLISH} "This installer is for 64-bit Windows. Use the x86 installer on 32-bit Windows."
LangString MSG_Only64 ${LANG_TRADCHINESE} "此安裝程式適用於 64 位元 Windows。在 32 位元 Windows 上請使用 x86 安裝程式。"

; A running Zelvin holds its files: ask it to exit the way its tray menu does
; and wait for its window to go. It ignores the request while it shows a
; message or a dialog, so the user may have to close that first.
!macro CLOSE_RUNNING_ZELVIN
  retry_close:
  FindWindow $0 "" "${PROGRAM_WINDOW}"
  ${If} $0 <> 0
    SendMessage $0 ${WM_COMMAND} ${PROGRAM_EXIT} 0 /TIMEOUT=5000
    StrCpy $1 0
    ${Do}
      Sleep 250
      IntOp $1 $1 + 1
      FindWindow $0 "" "${PROGRAM_WINDOW}"
      ${IfThen} $0 = 0 ${|} ${ExitDo} ${|}
    ${LoopUntil} $1 >= 40
    ${If} $0 <> 0
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(MSG_StillRunning)" /SD IDCANCEL IDRETRY retry_close
      Abort
    ${EndIf}
    ; The window goes first, the process a moment later.
    Sleep 500
  ${EndIf}
!macroend

!macro DELETE_LOGON_TASK
  nsExec::Exec '"$SYSDIR\schtasks.exe" /Delete /F /TN "${TASK_NAME}"'
  Pop $0
!macroend


Section "Zelvin" SecProgram
  SectionIn RO
  !insertmacro CLOSE_RUNNING_ZELVIN
  SetOutPath "$INSTDIR"
  File "${STAGE_DIR}\Zelvin.exe"
  File "${STAGE_DIR}\NvAPAPI.dll"
  File "${STAGE_DIR}\NvSwap.exe"
  File "${STAGE_DIR}\ReadMe.txt"
  File "${STAGE_DIR}\APCONFIGENG.chm"
  File "${STAGE_DIR}\APCONFIGCHN.chm"
  ; The settings file is the user's: an upgrade keeps it.
  SetOverwrite off
  File "${STAGE_DIR}\Zelvin.ini"
  SetOverwrite on
  SetOutPath "$INSTDIR\Languages"
  File "${STAGE_DIR}\Languages\*.ini"

  WriteUninstaller "$INSTDIR\Uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Zelvin.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "$(NAME_Shortcut)" SecShortcut
  SetShellVarContext all
  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk" "$INSTDIR\Zelvin.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\Uninstall ${PRODUCT}.lnk" "$INSTDIR\Uninstall.exe"
SectionEnd

; An elevated program cannot start from the Run key (Windows skips it without
; asking); a logon task with the highest rights starts it without a prompt.
; The task starts Zelvin when the installing user logs on, at normal priority
; (tasks run below normal otherwise), on battery too, and without a time limit.
Section "$(NAME_Logon)" SecLogon
  ReadEnvStr $1 USERDOMAIN
  ReadEnvStr $2 USERNAME
  StrCpy $3 "$2"
  ${If} $1 != ""
    StrCpy $3 "$1\$2"
  ${EndIf}
  ${WordReplace} "$3" "&" "&amp;" "+" $3
  ${WordReplace} "$3" "<" "&lt;" "+" $3
  InitPluginsDir
  ; schtasks reads the task as UTF-16 with its byte-order mark.
  FileOpen $0 "$PLUGINSDIR\logon.xml" w
  FileWriteWord $0 0xFEFF
  FileWriteUTF16LE $0 '<?xml version="1.0" encoding="UTF-16"?>$\r$\n'
  FileWriteUTF16LE $0 '<Task version="1.2" xmlns="http://schemas.microsoft.com/windows/2004/02/mit/task">$\r$\n'
  FileWriteUTF16LE $0 '<RegistrationInfo><Description>${PRODUCT} in the notification area</Description></RegistrationInfo>$\r$\n'
  FileWriteUTF16LE $0 '<Triggers><LogonTrigger><Enabled>true</Enabled><UserId>$3</UserId></LogonTrigger></Triggers>$\r$\n'
  FileWriteUTF16LE $0 '<Principals><Principal id="Author"><UserId>$3</UserId><LogonType>InteractiveToken</LogonType><RunLevel>HighestAvailable</RunLevel></Principal></Principals>$\r$\n'
  FileWriteUTF16LE $0 '<Settings><MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy><DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries><StopIfGoingOnBatteries>false</StopIfGoingOnBatteries><ExecutionTimeLimit>PT0S</ExecutionTimeLimit><Priority>4</Priority></Settings>$\r$\n'
  FileWriteUTF16LE $0 '<Actions Context="Author"><Exec><Command>"$INSTDIR\Zelvin.exe"</Command><Arguments>-S</Arguments></Exec></Actions>$\r$\n'
  FileWriteUTF16LE $0 '</Task>$\r$\n'
  FileClose $0
  nsExec::ExecToLog '"$SYSDIR\schtasks.exe" /Create /F /TN "${TASK_NAME}" /XML "$PLUGINSDIR\logon.xml"'
  Pop $0
  ${If} $0 <> 0
    DetailPrint "schtasks: $0"
  ${EndIf}
SectionEnd

; An upgrade without a component removes what an earlier installation made.
Section "-Unselected components"
  ${IfNot} ${SectionIsSelected} ${SecLogon}
    !insertmacro DELETE_LOGON_TASK
  ${EndIf}
  ${IfNot} ${SectionIsSelected} ${SecShortcut}
    SetShellVarContext all
    Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk"
    Delete "$SMPROGRAMS\${PRODUCT}\Uninstall ${PRODUCT}.lnk"
    RMDir "$SMPROGRAMS\${PRODUCT}"
  ${EndIf}
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecProgram} $(DESC_Program)
  !insertmacro MUI_DESCRIPTION_TEXT ${SecShortcut} $(DESC_Shortcut)
  !insertmacro MUI_DESCRIPTION_TEXT ${SecLogon} $(DESC_Logon)
!insertmacro MUI_FUNCTION_DESCRIPTION_END


Section "un.${PRODUCT}" SecUnProgram
  SectionIn RO
  !insertmacro CLOSE_RUNNING_ZELVIN
  !insertmacro DELETE_LOGON_TASK
  Delete "$INSTDIR\Zelvin.exe"
  Delete "$INSTDIR\NvAPAPI.dll"
  Delete "$INSTDIR\NvSwap.exe"
  Delete "$INSTDIR\NvSwap.log"
  Delete "$INSTDIR\ReadMe.txt"
  Delete "$INSTDIR\APCONFIGENG.chm"
  Delete "$INSTDIR\APCONFIGCHN.chm"
  Delete "$INSTDIR\Zelvin.ini"
  Delete "$INSTDIR\Languages\APStr*.ini"
  RMDir "$INSTDIR\Languages"
  Delete "$INSTDIR\Uninstall.exe"
  ; Only when empty: files the user put there stay.
  RMDir "$INSTDIR"
  SetShellVarContext all
  Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\Uninstall ${PRODUCT}.lnk"
  RMDir "$SMPROGRAMS\${PRODUCT}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd

; Off unless asked: the settings outlive a reinstallation.
Section /o "un.$(NAME_RemoveSettings)" SecRemoveSettings
  SetShellVarContext current
  RMDir /r "$LOCALAPPDATA\${STORE_FOLDER}"
SectionEnd

!insertmacro MUI_UNFUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecRemoveSettings} $(DESC_RemoveSettings)
!insertmacro MUI_UNFUNCTION_DESCRIPTION_END

; Functions after the sections they name.
Function .onInit
  !if ${ARCH} == "x64"
    ${IfNot} ${RunningX64}
      MessageBox MB_ICONSTOP "$(MSG_Only64)" /SD IDOK
      Abort
    ${EndIf}
    SetRegView 64
  !endif
  !insertmacro MUI_LANGDLL_DISPLAY
  ; An upgrade goes where the last installation went, unless /D says otherwise.
  ${GetParameters} $0
  ${StrStr} $1 $CMDLINE " /D="
  ReadRegStr $2 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $1 == ""
  ${AndIf} $2 != ""
    StrCpy $INSTDIR $2
  ${EndIf}
  ClearErrors
  ${GetOptions} $0 "/NOLOGON" $1
  ${IfNot} ${Errors}
    !insertmacro UnselectSection ${SecLogon}
  ${EndIf}
  ClearErrors
  ${GetOptions} $0 "/NOSHORTCUT" $1
  ${IfNot} ${Errors}
    !insertmacro UnselectSection ${SecShortcut}
  ${EndIf}
FunctionEnd

Function un.onInit
  !if ${ARCH} == "x64"
    SetRegView 64
  !endif
  !insertmacro MUI_UNGETLANGUAGE
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REMOVESETTINGS" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SecRemoveSettings}
  ${EndIf}
FunctionEnd
