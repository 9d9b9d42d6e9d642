/*
 * PropertySheet holds pointers to pages it does not own, and each page points back to its sheet.
 * AddPage and RemovePage set that link, and destroying either side clears it. Before Create builds
 * the window through the current backend, and after DispatchDestroy clears site_, the queries
 * answer from the stored caption and the pages' layouts. While site_ is set, they ask the site
 * instead.
 */
#include "toolkit/property_sheet.h"

#include <algorithm>

#include "toolkit/null_control.h"

namespace zelvin::tk {

// The sheet drops a page destroyed while still listed, so pages_ never keeps a dangling pointer.
PropertyPage::~PropertyPage() {
    if (sheet_ != nullptr) sheet_->ForgetDestroyedPage(*this);
}

bool PropertyPage::OnSetActive() {
    // The first activation follows the page's initialisation, which has
    // already shown the members.
    if (activatedBefore_) UpdateData(false);
    activatedBefore_ = true;
    return true;
}

bool PropertyPage::OnKillActive() { return UpdateData(true); }

PropertySheet::PropertySheet(std::string caption, int firstPage)
    : caption_(std::move(caption)), firstPage_(firstPage) {}

// The window goes first, then each page's back pointer is cleared, so pages outliving the sheet
// never call into it.
PropertySheet::~PropertySheet() {
    if (site_ != nullptr) site_->Destroy();
    for (PropertyPage* page : pages_) page->SetSheet(nullptr);
}

void PropertySheet::AddPage(PropertyPage& page) {
    // Adding a page that is already listed does nothing.
    if (PageIndex(page) >= 0) return;
    pages_.push_back(&page);
    page.SetSheet(this);
    // On a live sheet, the page is prepared just as Create prepares the pages present at creation.
    if (site_ != nullptr) {
        page.PrepareWindowLayout();
        site_->AddPage(page);
    }
}

void PropertySheet::RemovePage(PropertyPage& page) {
    int index = PageIndex(page);
    if (index >= 0) RemovePage(index);
}

void PropertySheet::RemovePage(int index) {
    if (index < 0 || index >= PageCount()) return;
    // The window goes first, so the page's window is destroyed while the
    // sheet still knows the page.
    if (site_ != nullptr) site_->RemovePage(index);
    PropertyPage* page = pages_[static_cast<size_t>(index)];
    pages_.erase(pages_.begin() + index);
    page->SetSheet(nullptr);
}

int PropertySheet::PageIndex(const PropertyPage& page) const {
    auto found = std::find(pages_.begin(), pages_.end(), &page);
    // Returns -1 when the page is not listed, which the callers treat as "do nothing".
    return found == pages_.end() ? -1 : static_cast<int>(found - pages_.begin());
}

bool PropertySheet::Create(WindowHandle parent) {
    // A second Create fails while a window exists.
    if (site_ != nullptr) return false;
    for (PropertyPage* page : pages_) page->PrepareWindowLayout();
    return CurrentBackend().CreateSheet(*this, parent);
}

void PropertySheet::DestroyWindow() {
    if (site_ != nullptr) site_->Destroy();
}

WindowHandle PropertySheet::Handle() const { return site_ != nullptr ? site_->Handle() : nullptr; }

int PropertySheet::ActiveIndex() const { return site_ != nullptr ? site_->ActivePageIndex() : -1; }

PropertyPage* PropertySheet::ActivePage() const {
    int index = ActiveIndex();
    return index >= 0 && index < PageCount() ? pages_[static_cast<size_t>(index)] : nullptr;
}

bool PropertySheet::SetActivePage(int index) {
    if (site_ == nullptr || index < 0 || index >= PageCount()) return false;
    return site_->SetActivePage(index);
}

void PropertySheet::SetCaption(std::string_view caption) {
    // The caption is kept so Caption() can answer before the window exists.
    caption_ = std::string(caption);
    if (site_ != nullptr) site_->SetCaption(caption);
}

std::string PropertySheet::Caption() const { return site_ != nullptr ? site_->Caption() : caption_; }

void PropertySheet::SetTabText(int index, std::string_view text) {
    if (site_ != nullptr && index >= 0 && index < PageCount()) site_->SetTabText(index, text);
}

std::string PropertySheet::TabText(int index) const {
    if (index < 0 || index >= PageCount()) return {};
    if (site_ != nullptr) return site_->TabText(index);
    // Without a window, the tab text comes from the page layout's caption. SetTabText does nothing
    // then, so that text is not remembered.
    return pages_[static_cast<size_t>(index)]->Layout().caption;
}

Control& PropertySheet::Button(int id) {
    Control* button = site_ != nullptr ? site_->Button(id) : nullptr;
    // Returns NullControl when there is no window or no such button, so callers always get a
    // control to call.
    return button != nullptr ? *button : NullControl();
}

Rect PropertySheet::WindowRect() const { return site_ != nullptr ? site_->WindowRect() : Rect{}; }

void PropertySheet::Move(const Rect& screen, bool repaint) {
    if (site_ != nullptr) site_->Move(screen, repaint);
}

void PropertySheet::ForgetDestroyedPage(PropertyPage& page) {
    int index = PageIndex(page);
    if (index < 0) return;
    // Here the whole sheet window is destroyed, not just the one tab.
    if (site_ != nullptr) site_->Destroy();
    pages_.erase(pages_.begin() + index);
}

void PropertySheet::DispatchDestroy() {
    OnDestroy();
    // OnDestroy still sees the live site. Afterwards every query falls back to the stored state.
    site_ = nullptr;
}

bool PropertySheet::OnInitDialog() {
    if (site_ != nullptr) site_->HideButtonsAndFit();
    return true;
}

}  // namespace zelvin::tk
