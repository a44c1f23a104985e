#pragma once

namespace kit {

// How much larger than nominal the bearer wants text: the platform's font scale, kept between 1.0
// and 1.3 so every screen still fits. On the desktop it is the application font against a nominal
// 10 points. On Android the system's font scale (Configuration.fontScale, through QJniObject)
// would be set at start as that application font, so both follow one source. Labels and the
// palette follow it as it changes (QGuiApplication::fontChanged).
double textScale();

// Sets the application font for this scale (clamped as above): the scenario runner's text-scale.
void setTextScale(double factor);

inline constexpr double kMinimumTextScale = 1.0;
inline constexpr double kMaximumTextScale = 1.3;

} // namespace kit
