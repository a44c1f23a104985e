#include "ui/kit/IconFont.h"

#include <QFontDatabase>
#include <QString>

namespace kit {

namespace {
// Debian's fonts-material-design-icons-iconfont; its family is ElementIcons.family.
constexpr auto kIconFontFile = "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";
} // namespace

bool loadIconFont()
{
    static const bool added = QFontDatabase::addApplicationFont(QString::fromLatin1(kIconFontFile)) != -1;
    return added;
}

} // namespace kit
