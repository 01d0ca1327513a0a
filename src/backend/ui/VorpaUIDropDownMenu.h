#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "backend/ui/VorpaUIDropDownItem.h"
#include "backend/ui/VorpaUIInputText.h"

// The editors' pick-one-of-a-list widget: a text field with a button on its right. Taking the
// keyboard opens the list of option labels under the field; typing narrows it to the labels that
// begin with the typed text, the wheel and the Up and Down keys scroll it, and a click on an item
// selects it, closes the list, calls `onSelect` (index, label) and sends CLICK_EVENT. Closing puts
// the selected label back into the field. Setting the list or the selection from code calls
// nothing and sends nothing.
class VorpaUIDropDownMenu : public VorpaUIInputText {
    RT_CLASS(VorpaUIDropDownMenu);

public:
    static std::string CLICK_EVENT;

    explicit VorpaUIDropDownMenu(double x = 0, double y = 0, const rt::Ref<rt::Array>& list = nullptr,
                                 const rt::Value& onSelect = {}, double width = 100);
    ~VorpaUIDropDownMenu() override;

    rt::Ref<rt::Array> list;
    rt::Ref<OrbSprite> button;
    rt::Value onSelect;
    int32_t selectedIndex = -1;
    std::optional<std::string> selectedLabel;
    // While the user filters by typing: the labels that match; null otherwise.
    rt::Ref<rt::Array> _curFilter;
    double _itemWidth = 0;
    // One item per entry of `list`, in the same order.
    rt::Ref<rt::Array> _items;
    int32_t curScroll = 0;
    bool broadcastDropDownEvent = true;

    // A new list (its entries copied); the selected label stays selected where the list has it.
    rt::Ref<rt::Array> set_list(const rt::Ref<rt::Array>& value);
    int32_t set_selectedIndex(int32_t value);
    std::optional<std::string> set_selectedLabel(const std::optional<std::string>& value);

    void addOption(const std::optional<std::string>& label);
    void clickedOn(int32_t index, const std::optional<std::string>& label);
    // Opens (the items from `scroll` on, of `allowed` when given) or closes the list.
    void showDropDown(bool open = true, int32_t scroll = 0, const rt::Ref<rt::Array>& allowed = nullptr);
    // On a fresh press, lets every shown item see it once.
    void showDropDownClickFix();
    void update(double elapsed) override;

private:
    // What the callbacks the drop-down installs reach it through; cut when it goes.
    struct Link : rt::Object {
        VorpaUIDropDownMenu* menu = nullptr;
    };
    rt::Ref<Link> link_;

    void onTextChange(const rt::Value& oldText, const rt::Value& newText);
    template <class F>
    void eachItem(F&& fn);
};
