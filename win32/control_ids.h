#pragma once

// The ids the window gives its child controls: a control of the form's layout has its index in
// that layout from kFirstControlId, a direction item its index from kFirstDirectionItemId. Tools
// that read the window from outside find the controls by these ids.
namespace korvalin::win32 {

constexpr int kFirstControlId = 100;
constexpr int kFirstDirectionItemId = 200;
// The live region that says the results to a screen reader (TForm1::Announce): no size, no tab
// stop, its text the last announcement.
constexpr int kAnnouncementId = 300;

}  // namespace korvalin::win32
