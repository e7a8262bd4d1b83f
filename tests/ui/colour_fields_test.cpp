// SPDX-License-Identifier: MIT
// The colour fields without a window: the hexadecimal form of a colour, a
// field's start colours, and the colour dialog's answer painting a field and
// becoming the state the next dialog starts from.

#include <QTest>

#include "tests/ui/fake_platform_services.h"
#include "ui/colour_fields.h"

using namespace chazhaolan;

namespace {

QColor background(const ColourEdit &field) { return field.palette().color(QPalette::Base); }
QColor textColour(const ColourEdit &field) { return field.palette().color(QPalette::Text); }

} // namespace

// Qt Test runs the private slots in the order declared and pairs ColorToHex_data with ColorToHex
// by the _data suffix, calling the test once for each row. Each test builds its own fields,
// services and state, so none relies on what another left behind.
class ColourFieldsTest : public QObject {
    Q_OBJECT

private slots:
    void ColorToHex_data();
    void ColorToHex();
    void fieldStartsInItsStartColours();
    void confirmedPickPaintsTheFieldAndBecomesTheState();
    void cancelledPickChangesNothing();
    void resetColoursGivesBackTheStartColours();
    void colourDialogOpensOnTheLeftButtonOnly_data();
    void colourDialogOpensOnTheLeftButtonOnly();
};

void ColourFieldsTest::ColorToHex_data()
{
    // QFETCH and the row values must use exactly this column type, which is why the int literals
    // below are wrapped in uint().
    QTest::addColumn<uint>("colour");
    QTest::addColumn<QString>("hex");
    QTest::newRow("red") << uint(0x000000ff) << QStringLiteral("#FF0000");
    QTest::newRow("blue") << uint(0x00ff0000) << QStringLiteral("#0000FF");
    // Red is the lowest byte: 0x00563412 gives 0x12 red, 0x34 green and 0x56 blue, so #123456.
    QTest::newRow("mixed") << uint(0x00563412) << QStringLiteral("#123456");
    // Each part keeps two digits: 0x01, 0x0a and 0x0f must not shrink to #1AF.
    QTest::newRow("leading zeros") << uint(0x000f0a01) << QStringLiteral("#010A0F");
    QTest::newRow("white") << uint(0x00ffffff) << QStringLiteral("#FFFFFF");
    QTest::newRow("black") << uint(0) << QStringLiteral("#000000");
    QTest::newRow("highest byte ignored") << uint(0xff563412) << QStringLiteral("#123456");
}

void ColourFieldsTest::ColorToHex()
{
    QFETCH(uint, colour);
    QFETCH(QString, hex);
    // The namespace is needed: inside this class the plain name finds the test slot, which takes
    // no argument.
    QCOMPARE(chazhaolan::ColorToHex(colour), hex);
}

void ColourFieldsTest::fieldStartsInItsStartColours()
{
    ColourEdit field;
    // The text is set first so that the last check can show that setting the start background
    // leaves it alone.
    field.setText(QStringLiteral("#fff"));
    field.setStartBackground(Qt::red);
    QCOMPARE(field.startBackground(), QColor(Qt::red));
    QCOMPARE(background(field), QColor(Qt::red));
    // Black text whatever the palette's text colour is.
    QCOMPARE(textColour(field), QColor(Qt::black));
    QCOMPARE(field.text(), QStringLiteral("#fff"));
}

void ColourFieldsTest::confirmedPickPaintsTheFieldAndBecomesTheState()
{
    FakePlatformServices services;
    ColourDialogState state;
    ColourEdit first;
    ColourEdit second;
    first.setStartBackground(Qt::white);
    second.setStartBackground(Qt::white);

    CustomColours confirmedSlots = emptyCustomColours();
    // One filled slot makes this set differ from the empty one, so the checks can tell whether the
    // slots were carried over.
    confirmedSlots[3] = QColor(0, 0, 255);
    // One answer for each dialog, used in order. The second has small red and green parts, to test
    // the padding in the field's text, and empty slots, to test that they replace the blue one.
    services.colourAnswers = {ColourChoice{QColor(0x12, 0x34, 0x56), confirmedSlots},
                              ColourChoice{QColor(0x0a, 0x0b, 0xab), emptyCustomColours()}};
    pickColourFor(first, state, services);

    // The first dialog starts black with empty slots.
    QCOMPARE(services.colourRequests.size(), std::size_t(1));
    QCOMPARE(services.colourRequests[0].initial, QColor(Qt::black));
    QVERIFY(services.colourRequests[0].customColours == emptyCustomColours());
    // The field shows the colour as text, painted in it, text and background.
    QCOMPARE(first.text(), QStringLiteral("#123456"));
    QCOMPARE(background(first), QColor(0x12, 0x34, 0x56));
    QCOMPARE(textColour(first), QColor(0x12, 0x34, 0x56));
    QCOMPARE(state.colour, QColor(0x12, 0x34, 0x56));
    QVERIFY(state.customColours == confirmedSlots);

    // The next dialog, for any field sharing the state, starts from that choice.
    pickColourFor(second, state, services);
    // Requests pile up across calls, so index 1 is the second field's dialog.
    QCOMPARE(services.colourRequests.size(), std::size_t(2));
    QCOMPARE(services.colourRequests[1].initial, QColor(0x12, 0x34, 0x56));
    QVERIFY(services.colourRequests[1].customColours == confirmedSlots);
    QCOMPARE(second.text(), QStringLiteral("#0A0BAB"));
    QCOMPARE(background(second), QColor(0x0a, 0x0b, 0xab));
    QCOMPARE(background(first), QColor(0x12, 0x34, 0x56)); // each field keeps its own
    // The slots of the latest confirmed dialog replace the old set and are not merged into it: the
    // blue in slot 3 is gone.
    QVERIFY(state.customColours == emptyCustomColours());

    // Typing afterwards changes the text only.
    QTest::keyClicks(&first, QStringLiteral("0"));
    QCOMPARE(first.text(), QStringLiteral("#1234560"));
    QCOMPARE(background(first), QColor(0x12, 0x34, 0x56));
}

void ColourFieldsTest::cancelledPickChangesNothing()
{
    FakePlatformServices services;
    ColourDialogState state;
    // Neither value is a default, so a dialog that ignored the state, or a cancel that reset it,
    // would fail the checks.
    state.colour = QColor(0, 128, 0);
    state.customColours[1] = QColor(1, 2, 3);
    const ColourDialogState before = state;
    ColourEdit field;
    field.setStartBackground(Qt::black);
    field.setText(QStringLiteral("#fff"));
    // Taken after the start colours are set, so the comparison below covers only what the
    // cancelled pick does to the palette.
    const QPalette palette = field.palette();

    // An empty optional stands for a dialog closed without a choice.
    services.colourAnswers = {std::nullopt};
    pickColourFor(field, state, services);

    QCOMPARE(services.colourRequests.size(), std::size_t(1));
    QCOMPARE(services.colourRequests[0].initial, QColor(0, 128, 0));
    QVERIFY(services.colourRequests[0].customColours == before.customColours);
    QCOMPARE(field.text(), QStringLiteral("#fff"));
    QCOMPARE(field.palette(), palette);
    QCOMPARE(state.colour, before.colour);
    QVERIFY(state.customColours == before.customColours);
}

void ColourFieldsTest::resetColoursGivesBackTheStartColours()
{
    ColourEdit field;
    field.setStartBackground(QColor(0xc8, 0xd0, 0xd4));
    // Called directly, with no dialog. It also writes #000000 as the text, which the last check
    // expects to outlive the reset.
    field.showPickedColour(QColor(0, 0, 0));
    QCOMPARE(background(field), QColor(0, 0, 0));

    field.resetColours();
    QCOMPARE(background(field), QColor(0xc8, 0xd0, 0xd4));
    QCOMPARE(textColour(field), QColor(Qt::black));
    QCOMPARE(field.text(), QStringLiteral("#000000")); // the text stays
}

void ColourFieldsTest::colourDialogOpensOnTheLeftButtonOnly_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("dialogs");
    QTest::newRow("left") << Qt::LeftButton << 1;
    QTest::newRow("right") << Qt::RightButton << 0;
    QTest::newRow("middle") << Qt::MiddleButton << 0;
}

void ColourFieldsTest::colourDialogOpensOnTheLeftButtonOnly()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, dialogs);
    // As the window connects its colour fields.
    FakePlatformServices services;
    ColourDialogState state;
    ColourEdit field;
    // The lambda holds references to locals. The field is declared last and so destroyed first,
    // which ends the connection while the services and state still exist.
    connect(&field, &ColourEdit::doubleClicked, this,
            [&] { pickColourFor(field, state, services); });
    QTest::mouseDClick(&field, button);
    // The count is exact, so a left double click that opened two dialogs would fail too. The cast
    // matches the int column, as QCOMPARE wants both sides of one type.
    QCOMPARE(int(services.colourRequests.size()), dialogs);
}

// Widgets need a QApplication, which this macro creates before running the tests.
QTEST_MAIN(ColourFieldsTest)
#include "colour_fields_test.moc"
