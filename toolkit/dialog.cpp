/*
 * Runs a dialog over a backend-supplied site. The backend attaches a DialogSite while a window
 * exists, and almost every window operation forwards to it. Without a site, operations fall back
 * to inert results: nothing happens, or 0, an empty rect, or the layout's caption. Both ways of
 * creating a window first resolve the layout's text keys. DispatchDestroy runs OnDestroy and then
 * detaches the site, after which Item yields the inert control. The default handlers tie the data
 * exchange to OK and Cancel.
 */
#include "toolkit/dialog.h"

#include <string>

#include "toolkit/exchange.h"
#include "toolkit/null_control.h"
#include "toolkit/window_ops.h"

namespace zelvin::tk {

// The layout is taken by value and moved in; later edits go through EditLayout.
Dialog::Dialog(DialogLayout layout) : layout_(std::move(layout)) {}

Dialog::~Dialog() {
    // A window must not outlive the object its procedure calls into.
    if (site_ != nullptr) site_->Destroy();
}

int Dialog::DoModal(WindowHandle owner) {
    PrepareWindowLayout();
    return CurrentBackend().RunModal(*this, owner);
}

bool Dialog::CreateModeless(WindowHandle parent) {
    // A second call while a window exists returns false and leaves the layout untouched.
    if (site_ != nullptr) return false;
    // Captions are read again from their keys at each creation, so a caption set by hand is
    // overwritten when its key is non-empty.
    PrepareWindowLayout();
    return CurrentBackend().CreateModeless(*this, parent);
}

void Dialog::PrepareWindowLayout() { ResolveLayoutTexts(layout_); }

void Dialog::DestroyWindow() {
    if (site_ != nullptr) site_->Destroy();
}

void Dialog::EndDialog(int result) {
    if (site_ != nullptr) site_->EndModal(result);
}

WindowHandle Dialog::Handle() const { return site_ != nullptr ? site_->Handle() : nullptr; }

bool Dialog::HasItem(int id) const { return site_ != nullptr && site_->FindControl(id) != nullptr; }

// There are three outcomes: no window gives the inert control silently; a known id gives the real
// control; an unknown id is reported and then gives the inert control if the handler returns.
Control& Dialog::Item(int id) {
    if (site_ == nullptr) return NullControl();
    if (Control* control = site_->FindControl(id)) return *control;
    ReportProgrammingError("no control " + std::to_string(id) + " in \"" + layout_.caption + "\"");
    return NullControl();
}

bool Dialog::UpdateData(bool saveAndValidate) {
    // A new exchange is made for each call, so a failure in an earlier call does not block this
    // one.
    DataExchange dx(*this, saveAndValidate);
    DoDataExchange(dx);
    return !dx.Failed();
}

bool Dialog::SetTimer(unsigned id, unsigned periodMs) {
    return site_ != nullptr && site_->SetTimer(id, periodMs);
}

void Dialog::KillTimer(unsigned id) {
    if (site_ != nullptr) site_->KillTimer(id);
}

int Dialog::ShowMessageBox(std::string_view text, std::string_view caption, unsigned style) {
    return tk::ShowMessageBox(Handle(), text, caption, style);
}

std::optional<std::string> Dialog::ChooseFile(const FileDialogRequest& request) {
    return CurrentBackend().ChooseFile(Handle(), request);
}

int Dialog::TrackPopupMenu(std::span<const MenuItem> items) {
    // With no window or an empty menu, 0 ("nothing chosen") is returned without calling the
    // backend.
    if (!IsWindowAlive() || items.empty()) return 0;
    return CurrentBackend().TrackPopupMenu(Handle(), items);
}

void Dialog::SendCommand(int controlId, Notification code) {
    if (site_ != nullptr) site_->SendCommand(controlId, code);
}

void Dialog::SetCaption(std::string_view caption) {
    if (site_ != nullptr) site_->SetCaption(caption);
}

// Before a window exists, this is the layout's caption, which holds the resolved key text only
// once a window has been prepared.
std::string Dialog::Caption() const { return site_ != nullptr ? site_->Caption() : layout_.caption; }

Rect Dialog::WindowRect() const { return site_ != nullptr ? site_->WindowRect() : Rect{}; }

Point Dialog::ScreenToClient(Point screen) const {
    // With no window the point is returned unchanged.
    return site_ != nullptr ? site_->ScreenToClient(screen) : screen;
}

Rect Dialog::DialogUnitsToPixels(const Rect& dialogUnits) const {
    return site_ != nullptr ? site_->DialogUnitsToPixels(dialogUnits) : Rect{};
}

// OnDestroy runs while the site is still attached, so the handler can still read its controls.
void Dialog::DispatchDestroy() {
    OnDestroy();
    site_ = nullptr;
}

bool Dialog::OnInitDialog() {
    // Loads the members into the controls (false = load direction).
    UpdateData(false);
    return true;
}

void Dialog::DoDataExchange(DataExchange&) {}

void Dialog::OnCommand(int controlId, Notification code) {
    // Only Clicked notifications reach OnOK and OnCancel; any other code from those buttons is
    // ignored.
    if (code != Notification::Clicked) return;
    if (controlId == kIdOk) OnOK();
    if (controlId == kIdCancel) OnCancel();
}

void Dialog::OnOK() {
    // A failed check leaves the dialog open; Fail has already shown the prompt and moved the
    // focus.
    if (UpdateData(true)) EndDialog(kIdOk);
}

void Dialog::OnCancel() { EndDialog(kIdCancel); }

void Dialog::OnTimer(unsigned) {}

void Dialog::OnDestroy() {}

}  // namespace zelvin::tk
