#include "KitTestSupport.h"
#include "ui/kit/RichText.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char *system;
    const char *rich;
    const char *plain;
};

TEST(RichText, TranslatesTheSystemMarkupAndEscapesEverythingElse)
{
    const Case cases[] = {
        {"CAMILLEROS\n<size=26>TRASLADOS ASIGNADOS</size>",
         "CAMILLEROS<br><span style=\"font-size:16px\">TRASLADOS ASIGNADOS</span>",
         "CAMILLEROS\nTRASLADOS ASIGNADOS"},
        {"<b><color=blue>HAB 101 (próximo)</color></b>\n",
         "<b><span style=\"color:#0000ff\">HAB 101 (próximo)</span></b><br>", "HAB 101 (próximo)\n"},
        {"<size=80><b>A</b></size>", "<span style=\"font-size:32px\"><b>A</b></span>", "A"},
        {"<color=#FF000080>x</color>", "<span style=\"color:#80ff0000\">x</span>", "x"},
        {"<color=\"#00ff00\">x</color>", "<span style=\"color:#00ff00\">x</span>", "x"},
        // Names from outside: HTML stays text, nothing is loaded.
        {"<img src=x>", "&lt;img src=x&gt;", "<img src=x>"},
        {"A & B \"c\" 'd'", "A &amp; B &quot;c&quot; &#39;d&#39;", "A & B \"c\" 'd'"},
        {"<span style=\"color:red\">x</span>", "&lt;span style=&quot;color:red&quot;&gt;x&lt;/span&gt;",
         "<span style=\"color:red\">x</span>"},
        // A colour the markup does not know pairs up but changes nothing.
        {"<color=nocolour>x</color>", "<span>x</span>", "x"},
        // Unbalanced, crossed, malformed or unknown tags show as written.
        {"<b>open", "&lt;b&gt;open", "<b>open"},
        {"close</b>", "close&lt;/b&gt;", "close</b>"},
        {"<b><color=red>x</b></color>", "&lt;b&gt;<span style=\"color:#ff0000\">x&lt;/b&gt;</span>", "<b>x</b>"},
        {"<size=abc>x</size>", "&lt;size=abc&gt;x&lt;/size&gt;", "<size=abc>x</size>"},
        {"<i>x</i>", "&lt;i&gt;x&lt;/i&gt;", "<i>x</i>"},
        {"<b=1>x</b>", "&lt;b=1&gt;x&lt;/b&gt;", "<b=1>x</b>"},
        {"<<b>x</b>>", "&lt;<b>x</b>&gt;", "<x>"},
        // Spacing and line ends as the system wrote them.
        {"a  b\r\nc", "a &nbsp;b<br>c", "a  b\nc"},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        const QString system = QString::fromUtf8(c.system);
        EXPECT_EQ(kit::toRichText(system), QString::fromUtf8(c.rich)) << c.system;
        EXPECT_EQ(kit::plainText(system), QString::fromUtf8(c.plain)) << c.system;
    }
}

TEST(RichText, SizesScaleFromTheReferenceLayoutButNeverBelowBodyText)
{
    const struct {
        int reference, pixels;
    } cases[] = {{1, 16}, {26, 16}, {40, 16}, {50, 20}, {100, 40}};
    for (const auto &c : cases)
        EXPECT_EQ(kit::markupPixelSize(c.reference), c.pixels) << c.reference;
}

} // namespace
