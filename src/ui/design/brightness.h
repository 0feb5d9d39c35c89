#pragma once

// The brightness of a theme: which of the two looks a widget is shown in.
enum class ZBrightness {
    light,
    dark
};
