#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "orb/system/debug/completion/CompletionListEntry.h"
#include "orb/system/debug/completion/CompletionListScrollBar.h"
#include "orb/util/OwnerLink.h"
#include "platform/events/EventListener.h"
#include "runtime/Array.h"

// A pop-up of candidate texts for completing typed input: a fixed number of rows over the
// candidates that contain the filter (case ignored), those beginning with it first. Up and Down
// move the selection, Enter hands the selected text to `completed`, Escape closes. It hears the
// keys on the stage for the rest of the run and ignores them while hidden.
class CompletionList : public platform::Sprite {
    RT_CLASS(CompletionList);

public:
    // The most rows a list shows at once.
    static constexpr int32_t MAX_ROWS = 256;

    explicit CompletionList(int32_t rows);
    ~CompletionList() override { link_->target = nullptr; }

    // Called with the chosen item on Enter.
    rt::Value completed;
    // Called with the selected item each time the selection mark is redrawn.
    rt::Value selectionChanged;
    // Called each time the list closes.
    rt::Value closed;
    std::optional<std::string> filter;
    // The filtered, ordered candidates the rows show.
    rt::Ref<rt::Array> items;
    rt::Ref<rt::Array> entries;
    rt::Ref<rt::Array> originalItems;
    int32_t selectedIndex = 0;
    int32_t lowerVisibleIndex = 0;
    int32_t upperVisibleIndex = 0;
    rt::Ref<CompletionListScrollBar> scrollBar;
    int32_t actualHeight = 0;

    void show(double x, const rt::Ref<rt::Array>& items);
    // Puts the list's bottom edge at y.
    void setY(double y);
    void close();
    void setItems(const rt::Ref<rt::Array>& items);
    std::optional<std::string> set_filter(std::optional<std::string> filter);
    rt::Ref<rt::Array> filterItems(const std::optional<std::string>& filter);
    rt::Ref<rt::Array> sortItems(const std::string& filter, const rt::Ref<rt::Array>& items);
    // 2 when the text begins with `start`, 1 when it does after its leading underscores, else 0.
    static int32_t startsWithExt(const std::string& text, const std::string& start);
    void onKeyDown(const rt::Value& event);
    void updateIndices(int32_t step);
    void updateEntries();
    void updateLabels();
    void updateSelectedItem();
    // The index limited to the candidates; -1 without any.
    int32_t bound(int32_t index);
    void createPopupEntries(int32_t rows);
    void createScrollBar();

private:
    int32_t rows() const { return entries ? entries->length() : 0; }
    // Heard on the stage; reaches the list through `link_`, cut when it is freed.
    rt::Ref<platform::EventListener> keyDown_;
    rt::Ref<OwnerLink<CompletionList>> link_ = rt::make<OwnerLink<CompletionList>>(this);
    // Set while `set_filter` refilters: a close inside it (no candidates left) leaves the filter
    // to the outer call instead of filtering again without end.
    bool filtering_ = false;
};
