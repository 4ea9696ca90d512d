#pragma once
// SettingPanel: the settings screen opened from the menu. Its two buttons act on the
// settings panel that the UI manager holds: OnClickSettings shows it, OnClickSettings2
// toggles its object directly.

#include "base/ShowHidable.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Methods.h"

class SettingPanel : public ShowHidable {
public:
    static void DescribeFields(engine::FieldList<SettingPanel>& f) { ShowHidable::DescribeFields(f); }
    static void DescribeMethods(engine::MethodList<SettingPanel>& m) {
        m.Add("OnClickSettings", &SettingPanel::OnClickSettings);
        m.Add("OnClickSettings2", &SettingPanel::OnClickSettings2);
        m.Add("Exit", &SettingPanel::Exit);
    }

    // Shows the registered settings panel with animation, unless it is up already.
    void OnClickSettings();
    // Flips the registered settings panel's object on or off, past the show/hide sequence:
    // no animation, no ShowStateChanged, the show state stays as it was. Its dependent
    // objects still follow it.
    void OnClickSettings2();
};
