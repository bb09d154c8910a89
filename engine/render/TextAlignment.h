/*
 * Defines horizontal text alignment and, through EnumNames, a name for each value; a new value
 * needs a row there.
 */
#pragma once
#include <utility>

#include "engine/FieldCodecs.h"

namespace pf {

enum class TextAlignment { Left, Center, Right };

template <> struct EnumNames<TextAlignment> {
    static constexpr std::pair<TextAlignment, const char*> values[] = {
        {TextAlignment::Left, "left"}, {TextAlignment::Center, "center"}, {TextAlignment::Right, "right"}};
};

} // namespace pf
