#pragma once

#include <optional>
#include <string>

#include "orb/util/OwnerLink.h"
#include "states/editors/content/BasePrompt.h"

// A question with two buttons: accept runs `yesFunction` and closes, cancel closes. Every way
// of closing (accept, cancel, Escape) runs `noFunction` on the way out, so after accepting it
// runs after `yesFunction`.
class Prompt : public BasePrompt {
    RT_CLASS(Prompt);

public:
    // Null names keep "OK" and "Cancel".
    explicit Prompt(const std::optional<std::string>& title = std::nullopt, const rt::Value& yesFunction = rt::Value(),
                    const rt::Value& noFunction = rt::Value(), const std::optional<std::string>& acceptName = std::nullopt,
                    const std::optional<std::string>& cancelName = std::nullopt);
    ~Prompt() override;

    // () -> nothing; a null one makes accepting only close.
    rt::Value yesFunction;
    // () -> nothing, or null.
    rt::Value noFunction;
    std::string _yesTxt = "OK";
    std::string _noTxt = "Cancel";

    // The `onCreate` of every prompt: the accept button (red) 100 pixels left of the centre and
    // the cancel button 100 pixels right of it, both at screen y 390.
    static void promptCreate(BasePrompt* prompt);
    void close() override;
    void destroy() override;

private:
    // What the buttons' callbacks reach the prompt through, so that the prompt and its buttons
    // form no reference cycle; cut when the prompt goes.
    rt::Ref<OwnerLink<Prompt>> _link = rt::make<OwnerLink<Prompt>>(this);

    void accept();
};
