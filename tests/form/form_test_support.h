#pragma once

#include <array>
#include <string>

#include <gtest/gtest.h>

#include "form/update.h"

// Texts of the nine fields and states built from them, for the form's tests.
namespace korvalin::form::testing_support {

using Texts = std::array<std::string, kFieldCount>;

inline Texts TextsOf(const WindowState& state)
{
    Texts texts;
    for (std::size_t index = 0; index < kFieldCount; ++index) {
        texts.at(index) = state.fields.at(index).text;
    }
    return texts;
}

inline WindowState WithTexts(WindowState state, const Texts& texts)
{
    for (std::size_t index = 0; index < kFieldCount; ++index) {
        state.fields.at(index).text = texts.at(index);
    }
    return state;
}

// The state after one event, and after the first activation.
inline WindowState After(const WindowState& state, const Event& event)
{
    return Update(state, event).state;
}

inline WindowState Started()
{
    return After(StartState('.'), Activate{});
}

// The two looks a conversion field takes.
inline void ExpectInput(const FieldState& field)
{
    EXPECT_FALSE(field.readOnly);
    EXPECT_EQ(field.background, System(SystemColour::Window));
}

inline void ExpectResult(const FieldState& field)
{
    EXPECT_TRUE(field.readOnly);
    EXPECT_EQ(field.background, kBlack);
    EXPECT_EQ(field.textColour, kLime);
}

inline WindowState FocusedOn(const WindowState& state, Control control)
{
    return After(state, MoveFocus{control, FocusReason::Keyboard});
}

}  // namespace korvalin::form::testing_support
