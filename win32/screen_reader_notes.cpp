#include "win32/screen_reader_notes.h"

#include <string>

#include "text/wide_text_windows.h"

namespace {

// The identities, spelt out here: mingw-w64's libraries lack some of them
// and give others only as code.
constexpr GUID kAccPropServicesClass = {0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
constexpr GUID kAccPropServicesInterface = {
    0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};
constexpr GUID kNameProperty = {0x608d3df8, 0x8128, 0x4aa7, {0xa4, 0x28, 0xf5, 0x5e, 0x49, 0x26, 0x72, 0x91}};
// UI Automation's LiveSetting property, and its value Assertive.
constexpr GUID kLiveSettingProperty = {0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr LONG kAssertive = 2;

}  // namespace

ScreenReaderNotes::ScreenReaderNotes() {
  void* services = nullptr;
  if (SUCCEEDED(::CoCreateInstance(kAccPropServicesClass, nullptr, CLSCTX_INPROC_SERVER, kAccPropServicesInterface,
                                   &services)))
    services_ = static_cast<IAccPropServices*>(services);
}

ScreenReaderNotes::~ScreenReaderNotes() {
  if (services_) services_->Release();
}

// A note the system refuses (Wine keeps none) leaves the control as the
// system names it; nothing else depends on it.
void ScreenReaderNotes::Name(HWND control, std::string_view name) {
  if (!services_) return;
  std::wstring wide = WideFromUtf8(name).value_or(L"");
  if (SUCCEEDED(services_->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, kNameProperty,
                                          wide.data())))
    notes_.emplace_back(control, kNameProperty);
}

void ScreenReaderNotes::MakeLiveRegion(HWND control) {
  if (!services_) return;
  VARIANT value;
  ::VariantInit(&value);
  value.vt = VT_I4;
  value.lVal = kAssertive;
  if (SUCCEEDED(services_->SetHwndProp(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, kLiveSettingProperty,
                                       value)))
    notes_.emplace_back(control, kLiveSettingProperty);
}

void ScreenReaderNotes::AnnounceChange(HWND control) {
  ::NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, control, OBJID_CLIENT, CHILDID_SELF);
}

void ScreenReaderNotes::Clear() {
  for (auto& [control, property] : notes_)
    services_->ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, &property, 1);
  notes_.clear();
}
