#!/usr/bin/env python3
"""Takes compiled help files apart and checks what a reader gets from them.

    check_chm.py --languages DIR --settings ZELVIN_INI FILE.chm...

Each file (APCONFIGENG.chm or APCONFIGCHN.chm) is extracted with chmls and
checked: the language and title it declares (the title is how the sheet
recognises an open help window, so it must be the language file's
IDS_APCONFIG_HELP), its window definition, every topic the program needs, the
table of contents and the index (every entry names an existing topic, every
topic is in the contents), each topic's title and links, the captions each
topic must explain (taken from the language file, so a renamed control shows
up here), and every option of the shipped settings file. Prints every fault
and exits 1 when there is one.
"""
import argparse
import html
import html.parser
import os
import pathlib
import re
import struct
import subprocess
import sys
import tempfile

# What each help file is: its language file, language identifier and code page.
LANGUAGES = {
    "ENG": {"strings": "APStr0409.ini", "lcid": 0x0409, "code_page": "cp1252", "charset": "windows-1252"},
    "CHN": {"strings": "APStr0404.ini", "lcid": 0x0404, "code_page": "cp950", "charset": "big5"},
}

# One topic per page and dialog, and the texts each must explain: text keys
# (the caption as the language file has it, accelerators and closing colons
# removed; for messages their first sentence) and captions that the program
# shows in every language.
TOPICS = {
    "overview.htm": {
        "keys": ["IDS_TRAY_LAUNCH", "IDS_TRAY_SWITCH_STATION_MODE", "IDS_TRAY_EXIT", "IDS_NORVANE_GOOD",
                 "IDS_NORVANE_NORMAL", "IDS_NORVANE_WEAK", "IDS_NORVANE_LOST", "IDS_NORVANE_NOTEXIST",
                 "IDS_DRIVER_NOTOK", "IDS_TRAY_LAST_RECOVERY", "IDS_JOIN_TITLE", "IDS_JOIN_ONE",
                 "IDS_RECOVERY_RESUMED", "IDS_TAB_CONFIG", "IDS_TAB_AUTHSEC", "IDS_TAB_ACCESSCONTROL",
                 "IDS_TAB_MACTABLE", "IDS_TAB_EVENTLOG", "IDS_TAB_STATISTICS", "IDS_TAB_ABOUT",
                 "IDS_TAB_BLOCK_ACK"],
        "literals": ["-S", "NvAPAPI.dll", "Load dll fail",
                     "Soft AP user's account must have 'Administrator' privilege."],
    },
    "config_page.htm": {
        "keys": ["IDS_TAB_CONFIG", "IDS_SSID", "IDS_WIRELESSMODE", "IDS_PHY_24G", "IDS_PHY_5G", "IDS_CHANNEL",
                 "IDS_BEACON", "IDS_SYS_TXPOWER", "IDS_100PERCENT", "IDS_25PERCENT", "IDS_LOWEST",
                 "IDS_CONFIGPAGE_IDLETIME", "IDS_TXRATE", "IDS_AUTO", "IDS_BGPROTECTION", "IDS_ON", "IDS_OFF",
                 "IDS_NO_FORWARDING", "IDS_HIDE_SSID", "IDS_ALLOW_BW40_CAPABILITY", "IDS_COUNTRY_REGION",
                 "IDS_USE_MAC_ADDRESS", "IDS_TAB_AUTHSEC", "IDS_DEFAULT", "IDS_CANCEL", "IDS_APPLY",
                 "IDS_BEACON_PERIOD_ERR", "IDS_IDLE_TIME_ERR", "IDS_ADHOCINPUTSSID", "IDS_NO_CHANNEL_ERR",
                 "IDS_SHARE", "IDS_SHARE_TITLE", "IDS_SHARE_SSID", "IDS_SHARE_KEY", "IDS_SHARE_SHOW_KEY",
                 "IDS_BACKUP", "IDS_BACKUP_EXPORT", "IDS_BACKUP_IMPORT", "IDS_BACKUP_PASSWORD",
                 "IDS_BACKUP_PASSWORD_AGAIN", "IDS_BACKUP_LEAVE_SECRETS_OUT", "IDS_BACKUP_SECRETS_KEPT",
                 "IDS_BACKUP_NOT_SETTINGS", "IDS_BACKUP_NEWER_VERSION", "IDS_BACKUP_WRONG_PASSWORD",
                 "IDS_BACKUP_TAMPERED", "IDS_BACKUP_CONFIRM_INTRO", "IDS_BACKUP_SECRET_CHANGED"],
        "literals": ["2.4GHz", "5GHz", "HT Physical Mode", "HT Mode", "MM", "GF", "GI", "long", "STBC", "None",
                     "MCS", "Ext Channel", "11N mode", "Tx Rate: Not Available"],
    },
    "security_dialog.htm": {
        "keys": ["IDS_TAB_AUTHSEC", "IDS_AUTH_AUTH_TYPE", "IDS_ENCRYPTYPE", "IDS_WPAPSKKEY", "IDS_GROUPREKEY",
                 "IDS_10Seconds", "IDS_KPackets", "IDS_AUTH_WEPKEY", "IDS_AUTH_KEY1", "IDS_AUTH_KEY4",
                 "IDS_HEXA", "IDS_ASCII", "IDS_SHOW_PASSWARD", "IDS_OPENSYSTEM", "IDS_SHARED", "IDS_WPAPSK",
                 "IDS_WPA2PSK", "IDS_WPAPSK_WPA2PSK", "IDS_NOTUSE", "IDS_WEP", "IDS_TKIP", "IDS_AES", "IDS_BOTH",
                 "IDS_OK", "IDS_CANCEL", "IDS_MSGPSKKEYINVALID", "IDS_MSGHEXWEPKEYINVALID",
                 "IDS_MSGASCIIWEPKEYINVALID", "IDS_GROUPREKEY_ERR"],
        "literals": ["67108863"],
    },
    "access_control_page.htm": {
        "keys": ["IDS_TAB_ACCESSCONTROL", "IDS_ACPOLICY", "IDS_DISABLE", "IDS_ALLOWALL", "IDS_REJECTALL",
                 "IDS_MACADDR", "IDS_ACLIST", "IDS_ADD", "IDS_DELETE", "IDS_REMOVEALL", "IDS_MODIFY", "IDS_CANCEL",
                 "IDS_APPLY", "IDS_INVALIDMACADDR", "IDS_NOTACCEPTB", "IDS_NOTOWNADDR", "IDS_DUPLIMAC",
                 "IDS_NOACLIST"],
        "literals": ["32"],
    },
    "station_list_page.htm": {
        "keys": ["IDS_TAB_MACTABLE", "IDS_MACADDR", "IDS_AID", "IDS_POWERSAVING", "IDS_YES", "IDS_NO",
                 "IDS_MAC_TBL_11N_MCS_BW", "IDS_BLOCK_DEVICE", "IDS_BLOCK_LIST_FULL", "IDS_BLOCK_LAST_ALLOWED",
                 "IDS_DISABLE", "IDS_REJECTALL", "IDS_ALLOWALL"],
        "literals": [],
    },
    "event_log_page.htm": {
        "keys": ["IDS_TAB_EVENTLOG", "IDS_EVENTTIME", "IDS_EVENTMSG", "IDS_EVENTMSG0", "IDS_EVENTMSG1",
                 "IDS_EVENTMSG2", "IDS_EVENTMSG3", "IDS_EVENTMSG4", "IDS_EVENTMSG5", "IDS_CLEAR",
                 "IDS_RECOVERY_ADAPTER_RETURNED", "IDS_RECOVERY_RESUMED", "IDS_RECOVERY_DRIVER_LATE",
                 "IDS_RECOVERY_CONFIG_LOST", "IDS_RECOVERY_RADIO_ON"],
        "literals": ["100"],
    },
    "statistics_page.htm": {
        "keys": ["IDS_TAB_STATISTICS", "IDS_STA_TX", "IDS_STA_TXOK", "IDS_STA_TXOKALLRETRY", "IDS_STA_TXOKRETRY",
                 "IDS_STA_RTSOK", "IDS_STA_RTSFAIL", "IDS_STA_RX", "IDS_STA_RXOK", "IDS_STA_RXCRC",
                 "IDS_STA_DROP", "IDS_STA_RXDUPLI", "IDS_STA_RESETCOUNTER"],
        "literals": ["RTSSuccessCount", "RTSFailureCount"],
    },
    "about_page.htm": {
        "keys": ["IDS_TAB_ABOUT", "IDS_ABOUT_NV_VERSION", "IDS_ABOUT_DATE", "IDS_NVAPAPI_DLL", "IDS_ABOUT_VERSION",
                 "IDS_EEPROMVERSION", "IDS_FW_VERSION_NAME", "IDS_ABOUT_PHY_ADDR", "IDS_ABOUT_IP_ADDR",
                 "IDS_ABOUT_SUB_MASK", "IDS_ABOUT_DEF_GATEWAY", "IDS_SAVE_DIAGNOSTICS"],
        "literals": ["NvAPAPI.dll"],
    },
    "block_ack_page.htm": {
        "keys": ["IDS_TAB_BLOCK_ACK", "IDS_BLOCKACK_MANUAL", "IDS_BLOCKACK_AUTO", "IDS_BLOCKACK_DENSITY",
                 "IDS_BLOCKACK_ORIGINATOR", "IDS_BLOCKACK_RECIPIENT", "IDS_BLOCKACK_MAC", "IDS_BLOCKACK_ADD",
                 "IDS_BLOCKACK_DELETE", "IDS_BLOCKACK_CONFIRM", "IDS_TAB_ADD_BLOCK_ACK",
                 "IDS_TAB_DELETE_BLOCK_ACK"],
        "literals": ["A-MSDU", "Enable", "Max: 3839", "Spatial Multiplexing Power Save", "SM enable",
                     "Static SMPS", "Dynamic SMPS", "MPDU Aggregation", "TID=0", "11n Setting"],
    },
    "add_block_ack_dialog.htm": {
        "keys": ["IDS_TAB_ADD_BLOCK_ACK", "IDS_BLOCKACK_ORIGINATOR", "IDS_BLOCKACK_ADD", "IDS_ADD_BLOCKACK_TID",
                 "IDS_ADD_BLOCKACK_WINDOW_SIZE", "IDS_ADD_BLOCKACK_AVAIL_BSSID", "IDS_ADD_BLOCKACK_CONFIRM",
                 "IDS_ADD_BLOCKACK_CANCEL", "IDS_ADD_BLOCKACK_BSSID_ERR_MSG"],
        "literals": ["32", "Please enter a positive integer."],
    },
    "delete_block_ack_dialog.htm": {
        "keys": ["IDS_TAB_DELETE_BLOCK_ACK", "IDS_BLOCKACK_ORIGINATOR", "IDS_BLOCKACK_RECIPIENT",
                 "IDS_BLOCKACK_DELETE", "IDS_ADD_BLOCKACK_TID", "IDS_ADD_BLOCKACK_AVAIL_BSSID",
                 "IDS_ADD_BLOCKACK_CONFIRM", "IDS_ADD_BLOCKACK_CANCEL", "IDS_ADD_BLOCKACK_BSSID_ERR_MSG"],
        "literals": [],
    },
    "adapter_selection_dialog.htm": {
        "keys": [],
        "literals": ["Select wireless lan card", "Friendly Name", "Device Description", "Hardware ID",
                     "Location Infoamation", "Manufactory", "OK"],
    },
    "program_options.htm": {
        "keys": [],
        "literals": ["Zelvin.ini", "NvAPAPI.dll", "ZelvinSimAdapter"],  # plus every option of the settings file
    },
}
OPTIONS_TOPIC = "program_options.htm"
CJK = re.compile(r"[\u3400-\u9fff]")


def read_strings(path):
    """The [Strings] section of a language file, as key -> text."""
    strings, section = {}, None
    for line in pathlib.Path(path).read_text(encoding="utf-8-sig").splitlines():
        line = line.strip()
        if line.startswith("["):
            section = line.strip("[]")
        elif section == "Strings" and "=" in line and not line.startswith(";"):
            key, value = line.split("=", 1)
            strings[key.strip()] = value
    return strings


def read_setting_keys(path):
    """(section, key) of every option in the shipped settings file."""
    keys, section = [], None
    for line in pathlib.Path(path).read_text(encoding="utf-8").splitlines():
        line = line.strip()
        if line.startswith("["):
            section = line.strip("[]")
        elif "=" in line and not line.startswith(";"):
            keys.append((section, line.split("=", 1)[0].strip()))
    return keys


def caption_pattern(text):
    """A regular expression for a caption or message as a reader sees it."""
    text = re.sub(r"\(&.\)", "", text).replace("&", "")
    # A message is quoted by its first sentence.
    match = re.match(r"(.+?(?:\.(?=\s|$)|。))", text)
    if match:
        text = match.group(1)
    # A label that ends in its value ("Last restored: %s") is quoted without it.
    text = re.sub(r"[\s:：]*%[sd]$", "", text.strip())
    text = text.strip().rstrip(":：").strip()
    pattern = re.escape(" ".join(text.split()))
    return pattern.replace(re.escape("%d"), r"\S+").replace(re.escape("%s"), r".*?")


class Sitemap(html.parser.HTMLParser):
    """Entries of a table of contents or index: (name, local, depth)."""

    def __init__(self):
        super().__init__()
        self.entries, self.depth, self.current = [], 0, None

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "ul":
            self.depth += 1
        elif tag == "object" and attrs.get("type", "").lower() == "text/sitemap":
            self.current = {"name": None, "local": None, "depth": self.depth}
        elif tag == "param" and self.current is not None:
            name = (attrs.get("name") or "").lower()
            if name in ("name", "local") and self.current[name] is None:
                self.current[name] = attrs.get("value") or ""

    def handle_endtag(self, tag):
        if tag == "ul":
            self.depth -= 1
        elif tag == "object" and self.current is not None:
            self.entries.append(self.current)
            self.current = None


class Topic(html.parser.HTMLParser):
    """A topic's title, first heading, links, declared charset and visible text."""

    def __init__(self):
        super().__init__()
        self.title, self.heading, self.links, self.charset = "", None, [], None
        self.text, self._open, self._heading_done = [], [], False

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag not in ("meta", "link", "br", "img", "param"):
            self._open.append(tag)
        if tag in ("a", "link") and attrs.get("href"):
            self.links.append(attrs["href"])
        elif tag == "meta" and "charset=" in (attrs.get("content") or "").lower():
            self.charset = attrs["content"].lower().split("charset=")[1].strip()
        elif tag == "h1" and not self._heading_done:
            self.heading = ""

    def handle_endtag(self, tag):
        if tag == "h1" and self.heading is not None:
            self._heading_done = True
        if tag in self._open:
            while self._open.pop() != tag:
                pass

    def handle_data(self, data):
        if "title" in self._open:
            self.title += data
        if "h1" in self._open and not self._heading_done:
            self.heading += data
        if "body" in self._open:
            self.text.append(data)

    def visible_text(self):
        return " ".join(" ".join(self.text).split())


def extract(chm, folder):
    chmls = os.environ.get("CHMLS", "chmls")
    result = subprocess.run([chmls, "extractall", str(chm), str(folder)], capture_output=True, text=True,
                            errors="replace")
    if result.returncode != 0:
        raise RuntimeError(f"chmls could not extract {chm}: {result.stdout}{result.stderr}")


def read_system(folder):
    """The #SYSTEM records: code -> bytes."""
    data = (folder / "#SYSTEM").read_bytes()
    records, offset = {}, 4
    while offset + 4 <= len(data):
        code, length = struct.unpack_from("<HH", data, offset)
        if offset + 4 + length > len(data):
            break
        records.setdefault(code, data[offset + 4:offset + 4 + length])
        offset += 4 + length
    return records


def c_string(data, code_page, offset=0):
    end = data.find(b"\0", offset)
    return data[offset:end if end >= 0 else len(data)].decode(code_page)


def read_windows(folder, code_page):
    """Each window definition's caption, contents, index and default file."""
    data = (folder / "#WINDOWS").read_bytes()
    strings = (folder / "#STRINGS").read_bytes()
    count, size = struct.unpack_from("<II", data, 0)
    windows = []
    for i in range(count):
        entry = data[8 + i * size:8 + (i + 1) * size]
        caption, toc, index, default = struct.unpack_from("<I", entry, 0x14)[0], *struct.unpack_from(
            "<III", entry, 0x60)
        windows.append({name: c_string(strings, code_page, at) if at else ""
                        for name, at in (("caption", caption), ("toc", toc), ("index", index),
                                         ("default", default))})
    return windows


def check_file(chm, strings, setting_keys, language):
    """Every fault found in one help file, as texts."""
    faults = []
    code_page = language["code_page"]
    with tempfile.TemporaryDirectory() as temporary:
        folder = pathlib.Path(temporary)
        extract(chm, folder)
        files = {p.name.lower() for p in folder.iterdir() if p.is_file()}
        title_wanted = strings.get("IDS_APCONFIG_HELP", "")

        def exists(local):
            return local.split("#", 1)[0].lower() in files

        system = read_system(folder)
        lcid = struct.unpack_from("<I", system.get(4, b"\0\0\0\0"))[0]
        if lcid != language["lcid"]:
            faults.append(f"language identifier {lcid:#06x}, wanted {language['lcid']:#06x}")
        title = c_string(system.get(3, b""), code_page)
        if title != title_wanted:
            faults.append(f"title {title!r}, wanted the help title {title_wanted!r}")
        contents, index, default = (c_string(system.get(code, b""), code_page) for code in (0, 1, 2))
        for role, name in (("contents", contents), ("index", index), ("default topic", default)):
            if not name or not exists(name):
                faults.append(f"{role} file {name!r} is not in the help file")

        windows = read_windows(folder, code_page) if "#windows" in files else []
        if not windows:
            faults.append("no window definition")
        for window in windows:
            if window["caption"] != title_wanted:
                faults.append(f"window caption {window['caption']!r}, wanted {title_wanted!r}")
            for role in ("toc", "index", "default"):
                if not exists(window[role]):
                    faults.append(f"the window's {role} file {window[role]!r} is not in the help file")

        topics = sorted(name for name in files if name.endswith(".htm"))
        for wanted in TOPICS:
            if wanted not in files:
                faults.append(f"topic {wanted} is missing")

        toc_names = {}
        if contents and exists(contents):
            toc = Sitemap()
            toc.feed((folder / contents).read_bytes().decode(code_page, errors="replace"))
            if not toc.entries:
                faults.append("the table of contents is empty")
            for entry in toc.entries:
                name, local = (entry["name"] or "").strip(), entry["local"] or ""
                if not name:
                    faults.append(f"a contents entry for {local!r} has no name")
                if not local or not exists(local):
                    faults.append(f"contents entry {name!r} points at {local!r}, which is not in the help file")
                if language is LANGUAGES["CHN"] and name and not CJK.search(name):
                    faults.append(f"contents entry {name!r} has no Chinese in its name")
                toc_names.setdefault(local.split("#", 1)[0].lower(), name)
            for topic in topics:
                if topic not in toc_names:
                    faults.append(f"topic {topic} is not in the table of contents")

        if index and exists(index):
            keywords = Sitemap()
            keywords.feed((folder / index).read_bytes().decode(code_page, errors="replace"))
            if not keywords.entries:
                faults.append("the index is empty")
            for entry in keywords.entries:
                if not (entry["name"] or "").strip():
                    faults.append(f"an index entry for {entry['local']!r} has no keyword")
                if not entry["local"] or not exists(entry["local"]):
                    faults.append(f"index entry {entry['name']!r} points at {entry['local']!r}, "
                                  "which is not in the help file")

        for topic in topics:
            raw = (folder / topic).read_bytes()
            try:
                text = raw.decode(code_page)
            except UnicodeDecodeError as error:
                faults.append(f"{topic}: not in code page {code_page}: {error}")
                continue
            page = Topic()
            page.feed(text)
            page_title = " ".join(page.title.split())
            if page.charset != language["charset"]:
                faults.append(f"{topic}: declares charset {page.charset!r}, wanted {language['charset']!r}")
            if not page_title:
                faults.append(f"{topic}: no title")
            elif language is LANGUAGES["CHN"] and not CJK.search(page_title):
                faults.append(f"{topic}: title {page_title!r} has no Chinese")
            if page.heading is not None and " ".join(page.heading.split()) != page_title:
                faults.append(f"{topic}: heading {page.heading.strip()!r} differs from its title {page_title!r}")
            if topic in toc_names and toc_names[topic] != page_title:
                faults.append(f"{topic}: contents name {toc_names[topic]!r} differs from its title {page_title!r}")
            for link in page.links:
                if re.match(r"^[a-z]+:", link) or link.startswith("#"):
                    continue
                if not exists(link):
                    faults.append(f"{topic}: link to {link!r}, which is not in the help file")

            needs = TOPICS.get(topic)
            if needs is None:
                continue
            visible = html.unescape(page.visible_text())
            for key in needs["keys"]:
                if key not in strings:
                    faults.append(f"{topic}: the language file has no {key}")
                elif not re.search(caption_pattern(strings[key]), visible):
                    faults.append(f"{topic}: does not explain {key} ({strings[key]!r})")
            wanted_literals = list(needs["literals"])
            if topic == OPTIONS_TOPIC:
                wanted_literals += [f"[{section}] {key}" if section else key for section, key in setting_keys
                                    if key not in ("UTILITY_FILE_NAME", "SHORTCUT_FOLDER_NAME",
                                                   "SHORTCUT_UI_NAME")]
                wanted_literals += [key for section, key in setting_keys if section == "NvSwap"]
            for literal in wanted_literals:
                if literal not in visible:
                    faults.append(f"{topic}: does not explain {literal!r}")
    return faults


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--languages", required=True, help="the folder of the language files")
    parser.add_argument("--settings", required=True, help="the shipped settings file")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args(argv)

    setting_keys = read_setting_keys(args.settings)
    failed = False
    for chm in map(pathlib.Path, args.files):
        match = re.search(r"APCONFIG(ENG|CHN)\.chm$", chm.name)
        if not match:
            print(f"{chm}: not a help file name the program opens")
            failed = True
            continue
        language = LANGUAGES[match.group(1)]
        if not chm.is_file():
            print(f"{chm}: missing")
            failed = True
            continue
        strings = read_strings(pathlib.Path(args.languages) / language["strings"])
        faults = check_file(chm, strings, setting_keys, language)
        for fault in faults:
            print(f"{chm.name}: {fault}")
        print(f"{chm.name}: {'FAILED' if faults else 'ok'}")
        failed = failed or bool(faults)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
