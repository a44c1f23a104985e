#pragma once

namespace kit {

// Adds the icon font the screens draw their pictures with (ElementIcons) to the font database, once.
// Called before the first window is made: a font added while a window exists makes every text in
// it lay itself out again and find its font anew, which had doubled the text work of the first
// frame. Returns whether the font could be added.
bool loadIconFont();

} // namespace kit
