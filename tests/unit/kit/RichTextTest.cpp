/*
 * Checks how the kit turns the system's markup into HTML for drawing and into plain text, and how
 * size tags follow the application's text scale. One table of texts goes through both the free
 * functions and a single reused label, and the two must agree. The pixel sizes expected in the
 * first two tests hold at a text scale of 1.0; the last test moves that scale and puts the
 * application font back at its end.
 */
#include "KitTestSupport.h"
#include "ui/kit/Label.h"
#include "ui/kit/Registry.h"
#include "ui/kit/RichText.h"
#include "ui/kit/TextScale.h"

#include <QFont>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {

struct Case {
    const char *system;
    const char *rich;
    const char *plain;
};

TEST(RichText, TranslatesTheSystemMarkupAndEscapesEverythingElse)
{
    // Sizes and colours are converted, not copied: size 80 gives 80 × 0.4 = 32px, while 26 would
    // give 10.4 and is raised to 16px. An eight-digit colour has its alpha last in the markup but
    // first in Qt, so #FF000080 becomes #80ff0000. In the crossed row the colour still pairs up
    // and only the two b tags stay as text, in both readings.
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
    // One label taking every text in turn reads each as the translation does, whatever it held.
    kit::Label label(QStringLiteral("label"), QStringLiteral("<b>before</b>"));
    (void)label.richText();
    for (const Case &c : cases) {
        const QString system = QString::fromUtf8(c.system);
        EXPECT_EQ(kit::toRichText(system), QString::fromUtf8(c.rich)) << c.system;
        EXPECT_EQ(kit::plainText(system), QString::fromUtf8(c.plain)) << c.system;
        // The label's richText() has been read before each change, so setText() must not leave an
        // earlier translation behind.
        label.setText(system);
        EXPECT_EQ(label.richText(), QString::fromUtf8(c.rich)) << c.system;
        EXPECT_EQ(label.plainText(), QString::fromUtf8(c.plain)) << c.system;
        // A label counts as styled when its plain reading differs from the text given. A matched
        // pair of tags does that, and so does a carriage return dropped from a line end; an
        // unknown tag is kept as written and leaves the label unstyled.
        EXPECT_EQ(label.styled(), system != QString::fromUtf8(c.plain)) << c.system;
    }
}

TEST(RichText, SizesScaleFromTheReferenceLayoutButNeverBelowBodyText)
{
    // 40 lands exactly on the floor of 16 and 50 is above it, so the two rows pin both sides of
    // the limit.
    const struct {
        int reference, pixels;
    } cases[] = {{1, 16}, {26, 16}, {40, 16}, {50, 20}, {100, 40}};
    for (const auto &c : cases)
        EXPECT_EQ(kit::markupPixelSize(c.reference), c.pixels) << c.reference;
}

// The platform's text scale is the application font against its nominal size, kept within 1.0 and
// 1.3; size markup, labels that carry it and the registry's figure for the palette follow it.
TEST(TextScale, FollowsTheApplicationFontWithinItsBounds)
{
    const QFont original = QGuiApplication::font();
    kit::Label title(QStringLiteral("title"), QStringLiteral("A\n<size=50>B</size>"));
    kit::Label plain(QStringLiteral("plain"), QStringLiteral("A"));
    kit::Registry registry;
    int titleChanges = 0, plainChanges = 0, scaleChanges = 0;
    QObject::connect(&title, &kit::Label::textChanged, [&] { ++titleChanges; });
    QObject::connect(&plain, &kit::Label::textChanged, [&] { ++plainChanges; });
    QObject::connect(&registry, &kit::Registry::textScaleChanged, [&] { ++scaleChanges; });

    // At scale 1.0 the size 50 gives 20px, so 1.3 gives 26 and 1.15 gives 23. A request for 2.0 is
    // cut to 1.3 and one for 0.5 is raised to 1.0.
    const struct {
        double asked, scale;
        int pixels; // <size=50>
    } cases[] = {{1.3, 1.3, 26}, {1.15, 1.15, 23}, {2.0, 1.3, 26}, {0.5, 1.0, 20}, {1.0, 1.0, 20}};
    for (const auto &c : cases) {
        kit::setTextScale(c.asked);
        EXPECT_DOUBLE_EQ(kit::textScale(), c.scale) << c.asked;
        EXPECT_DOUBLE_EQ(registry.textScale(), c.scale) << c.asked;
        EXPECT_EQ(kit::markupPixelSize(50), c.pixels) << c.asked;
        EXPECT_TRUE(title.richText().contains(QStringLiteral("font-size:%1px").arg(c.pixels))) << title.richText().toStdString();
    }
    EXPECT_GE(titleChanges, 3) << "a label with size markup redraws at each new scale";
    EXPECT_EQ(plainChanges, 0) << "one without it has nothing to redraw";
    // Starting from 1.0 the scale goes to 1.3, 1.15, 1.3 and 1.0, which makes four changes; the
    // last row asks for the scale already in force.
    EXPECT_GE(scaleChanges, 4);

    QFont pixelFont = original;
    // A QFont set in pixels reports a point size of -1, so the expected scale is the lower bound
    // and not a figure worked out from the 30.
    pixelFont.setPixelSize(30);
    QGuiApplication::setFont(pixelFont);
    EXPECT_DOUBLE_EQ(kit::textScale(), 1.0) << "a font set in pixels says nothing of the bearer's choice";
    // The application font outlives this test and would change the sizes seen by later ones. The
    // checks above are EXPECT, which do not return early, so a failed one still lets the font be
    // restored.
    QGuiApplication::setFont(original);
}

} // namespace
