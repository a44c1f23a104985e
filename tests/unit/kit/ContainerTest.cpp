/*
 * Exercises a list element that builds its children from named templates and offers them to views
 * as an item model. Plain add, remove and clear take effect at once, while rebuild() and refill()
 * return a guard object whose end of scope compares old with new and tells the views what differs.
 * The tests put signal spies on the model and the elements to count those announcements, and use
 * guarded pointers to see which instances survive. A model tester watches the model in each test.
 */
#include "KitTestSupport.h"
#include "ui/kit/Kit.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

struct Chat {
    kit::Container list{"contenedorMensajes"};
    kit::ContainerModel &model = *list.model();
    // Declared after the list and its model, so it attaches to a finished model and is destroyed
    // before it. It checks the item model rules as signals arrive and reports a breach as a
    // warning instead of aborting.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Warning};

    Chat()
    {
        list.setTemplate("prefabMensajeConsola", [](kit::Element &bubble) {
            bubble.add<kit::Panel>("imgFondo")->add<kit::Label>("txtMensaje");
        });
        list.setTemplate("prefabMensajeSeparador", [](kit::Element &sep) { sep.setTag("MensajeSeparador"); });
    }
    QVariant role(int row, const char *name) const
    {
        // Looks the role number up by its name. An unknown name gives key()'s default of 0, the
        // display role, not an error.
        return model.data(model.index(row), model.roleNames().key(name));
    }
};

TEST(Container, ModelRowsAndRolesFollowAddRemoveAndClear)
{
    Chat chat;
    kit::Element *bubble = chat.list.add("prefabMensajeConsola");
    kit::Element *separator = chat.list.add("prefabMensajeSeparador");
    ASSERT_NE(bubble, nullptr);
    // An unknown template gives null and adds no row, which the row count of 2 below confirms.
    EXPECT_EQ(chat.list.add("prefabDesconocido"), nullptr);

    ASSERT_EQ(chat.model.rowCount(), 2);
    EXPECT_EQ(chat.role(0, "element").value<QObject *>(), bubble);
    EXPECT_EQ(chat.role(1, "template").toString(), "prefabMensajeSeparador");
    EXPECT_EQ(chat.list.firstTagged("MensajeSeparador"), separator);

    // Removing the first renumbers the rest, in paths and in the model.
    QPointer<kit::Element> gone = bubble;
    auto *label = bubble->find(u"imgFondo/txtMensaje");
    // Guards a grandchild too, so the test shows that the whole subtree goes with the instance. No
    // event loop runs before the check, so deletion must happen inside remove().
    QPointer<kit::Element> goneLabel = label;
    QSignalSpy pathMoved(separator, &kit::Element::pathChanged);
    chat.list.remove(bubble);
    EXPECT_TRUE(gone.isNull());
    EXPECT_TRUE(goneLabel.isNull());
    EXPECT_EQ(chat.model.rowCount(), 1);
    EXPECT_EQ(separator->path(), "contenedorMensajes/0");
    EXPECT_EQ(pathMoved.count(), 1);

    QSignalSpy reset(&chat.model, &QAbstractItemModel::modelReset);
    QPointer<kit::Element> sep = separator;
    // Outside a rebuild, clearing is announced as one model reset instead of row by row.
    chat.list.clear();
    EXPECT_EQ(chat.model.rowCount(), 0);
    EXPECT_EQ(chat.list.count(), 0);
    EXPECT_TRUE(sep.isNull()) << "instances are destroyed on clear";
    EXPECT_EQ(reset.count(), 1);
}

TEST(Container, InsertSignalsCarryAFullyBuiltInstance)
{
    Chat chat;
    QString seen;
    // Runs inside add(), at the moment a view would create its delegate. The children and the path
    // must therefore be in place before the signal is sent, or seen becomes "incomplete".
    QObject::connect(&chat.model, &QAbstractItemModel::rowsInserted, [&](const QModelIndex &, int first, int) {
        auto *instance = qobject_cast<kit::Element *>(chat.role(first, "element").value<QObject *>());
        seen = instance && instance->find(u"imgFondo/txtMensaje") ? instance->path() : "incomplete";
    });
    chat.list.add("prefabMensajeConsola");
    chat.list.add("prefabMensajeConsola");
    EXPECT_EQ(seen, "contenedorMensajes/1");
}

TEST(Container, ARebuildKeepsWhatStaysAndTellsViewsOnlyOfWhatChanged)
{
    Chat chat;
    for (const char *text : {"uno", "dos", "tres"})
        chat.list.add("prefabMensajeConsola")->get<kit::Label>(u"imgFondo/txtMensaje")->setText(text);
    QPointer<kit::Element> first = chat.list.at(0), second = chat.list.at(1);
    auto *secondText = second->get<kit::Label>(u"imgFondo/txtMensaje");
    QSignalSpy reset(&chat.model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&chat.model, &QAbstractItemModel::dataChanged);
    QSignalSpy removed(&chat.model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&chat.model, &QAbstractItemModel::rowsInserted);
    QSignalSpy textChanged(secondText, &kit::Label::textChanged);
    {
        // While this object lives, changes are collected; leaving the scope applies them. The
        // braces are therefore part of the test.
        const auto rebuild = chat.list.rebuild();
        chat.list.clear();
        EXPECT_EQ(chat.list.find(u"0"), nullptr) << "out of the tree at once";
        chat.list.add("prefabMensajeSeparador");
        chat.list.add("prefabMensajeConsola")->get<kit::Label>(u"imgFondo/txtMensaje")->setText("dos");
        // Still the old three rows, although the list has been cleared and given two instances.
        // The old ones stay alive too, so that they can be matched at the end.
        EXPECT_EQ(chat.model.rowCount(), 3) << "views hear of it at the end";
        EXPECT_FALSE(first.isNull());
    }
    EXPECT_EQ(reset.count(), 0);
    // Row 0 holds another template: a new instance; row 1 the same: the old one, unchanged.
    EXPECT_TRUE(first.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_EQ(chat.list.at(1), second.data());
    EXPECT_EQ(textChanged.count(), 0) << "the same text is not announced again";
    // Position by position: row 0 changes from a bubble to a separator, row 1 keeps its bubble and
    // the text "dos", and row 2 has no successor. That makes one changed row and one removed row.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 0);
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed[0][1].toInt(), 2);
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(chat.model.rowCount(), 2);
    EXPECT_EQ(chat.role(0, "template").toString(), "prefabMensajeSeparador");
    EXPECT_EQ(chat.list.at(0)->path(), "contenedorMensajes/0");

    // Growing, with a changed text: kept rows hear of the text alone, new rows are inserted.
    {
        const auto rebuild = chat.list.rebuild();
        chat.list.clear();
        chat.list.add("prefabMensajeSeparador");
        chat.list.add("prefabMensajeConsola")->get<kit::Label>(u"imgFondo/txtMensaje")->setText("dos bis");
        chat.list.add("prefabMensajeConsola");
    }
    EXPECT_EQ(chat.list.at(1), second.data());
    EXPECT_EQ(secondText->text(), "dos bis");
    // The spies were not cleared, so the counts include the first rebuild: the text went from 0 to
    // 1 announcements, and the changed rows stay at the 1 from before.
    EXPECT_EQ(textChanged.count(), 1);
    EXPECT_EQ(changed.count(), 1) << "no row holds another object";
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(chat.model.rowCount(), 3);
    EXPECT_EQ(chat.list.at(2)->path(), "contenedorMensajes/2");
}

// A refill leaves the instances it keeps where they stand, gives a made one's state to the
// instance of the same template at its position, puts it in place of one of another template,
// and removes what it did not walk: views hear of those rows alone.
TEST(Container, ARefillLeavesWhatItKeepsUntouchedAndTellsViewsOfTheRest)
{
    Chat chat;
    for (const char *text : {"uno", "dos", "tres", "cuatro"})
        chat.list.add("prefabMensajeConsola")->get<kit::Label>(u"imgFondo/txtMensaje")->setText(text);
    // A copy of the pointers, not of the elements. After the refill only before[0] and before[1]
    // may be dereferenced, since rows 2 and 3 are replaced and removed.
    const std::vector<kit::Element *> before = chat.list.children();
    QSignalSpy elements(&chat.list, &kit::Element::elementsChanged);
    QSignalSpy changed(&chat.model, &QAbstractItemModel::dataChanged);
    QSignalSpy removed(&chat.model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy keptPath(before[0], &kit::Element::pathChanged);
    QSignalSpy secondText(before[1]->get<kit::Label>(u"imgFondo/txtMensaje"), &kit::Label::textChanged);
    {
        // The refill walks the old list: keep() passes row 0, the first make() stands for row 1,
        // the unknown template does not advance, and the separator stands for row 2. The position
        // is then 3, so the old row 3 was not walked and is removed.
        auto refill = chat.list.refill();
        EXPECT_EQ(refill.keep(), before[0]);
        refill.make("prefabMensajeConsola")->get<kit::Label>(u"imgFondo/txtMensaje")->setText("dos bis");
        EXPECT_EQ(refill.make("prefabDesconocido"), nullptr);
        refill.make("prefabMensajeSeparador");
        EXPECT_EQ(refill.position(), 3);
        EXPECT_EQ(chat.list.at(2), before[2]) << "views and paths see the old list until the end";
    }
    ASSERT_EQ(chat.list.count(), 3);
    EXPECT_EQ(chat.list.at(0), before[0]);
    EXPECT_EQ(keptPath.count(), 0);
    EXPECT_EQ(chat.list.at(1), before[1]) << "the same template: the old instance takes the state";
    EXPECT_EQ(before[1]->get<kit::Label>(u"imgFondo/txtMensaje")->text(), "dos bis");
    EXPECT_EQ(secondText.count(), 1);
    EXPECT_EQ(chat.role(2, "template").toString(), "prefabMensajeSeparador");
    EXPECT_EQ(chat.list.at(2)->path(), "contenedorMensajes/2");
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 2);
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed[0][1].toInt(), 3);
    EXPECT_EQ(chat.model.rowCount(), 3);

    // A refill that keeps everything: nobody hears anything.
    elements.clear();
    changed.clear();
    {
        auto refill = chat.list.refill();
        // keep() returns null once the old instances are used up, which ends the loop. Stopping
        // earlier would remove the rest.
        while (refill.keep()) {
        }
    }
    EXPECT_EQ(elements.count(), 0);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(chat.model.rowCount(), 3);

    // Growing past the end appends.
    {
        auto refill = chat.list.refill();
        // The three existing rows have to be walked first; without these calls the new separator
        // would stand for row 0 instead of being appended as row 3.
        for (int i = 0; i < 3; ++i)
            refill.keep();
        refill.make("prefabMensajeSeparador");
    }
    EXPECT_EQ(chat.model.rowCount(), 4);
    EXPECT_EQ(chat.list.at(3)->path(), "contenedorMensajes/3");
}

} // namespace
