// The digit card's painting and transitions, and the two-card clock.
#include "timepick/digits.h"
#include "timepick/qclockdlg.h"

#include <QAction>
#include <QPainter>
#include <QtTest>

#include <algorithm>

namespace {

// A card of the size the clock gives it inside the date-time dialog. The
// card leaves a tenth of the width free around it and splits at its middle.
const QSize cardSize(50, 60);
const QRect card(5, 5, 40, 50);
const int splitRow = 29;
const QColor splitColour(159, 159, 159);
const QColor rimColour(181, 181, 181);

// The halves of the face away from the card's edges, the split line and the
// fold line, where only the numbers tell two paintings apart.
const QRect upperBand(QPoint(card.left() + 3, card.top() + 6),
                      QPoint(card.right() - 3, splitRow - 4));
const QRect lowerBand(QPoint(card.left() + 3, splitRow + 4),
                      QPoint(card.right() - 3, card.bottom() - 7));
const QRect face = card.adjusted(3, 3, -3, -3);

class FramedDigits : public Digits
{
public:
    explicit FramedDigits(const QSize &size = cardSize)
    {
        resize(size);
        show();
    }

    // The transition painted at one frame over what a card at rest leaves
    // outside its card.
    QImage frame(int n) const
    {
        QImage image(size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        paintTransition(&painter, n);
        return image;
    }

    QImage still() { return grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

QImage stillOf(int value)
{
    FramedDigits digits;
    digits.setValue(value);
    return digits.still();
}

bool sameIn(const QImage &a, const QImage &b, const QRect &area)
{
    return a.copy(area) == b.copy(area);
}

// Digit strokes are far darker than the card, its rim and its split line.
bool isInk(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 150;
}

// The bounds of the digits' strokes anywhere on the widget: dark, but never
// the pure black of the ground around the card.
QRect inkBounds(const QImage &image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isInk(image, x, y) && image.pixelColor(x, y) != QColor(Qt::black))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

QSet<int> inkRows(const QImage &image, const QRect &area = face)
{
    QSet<int> rows;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (isInk(image, x, y))
                rows.insert(y);
    return rows;
}

QSet<int> inkColumns(const QImage &image)
{
    QSet<int> columns;
    for (int x = face.left(); x <= face.right(); ++x)
        for (int y = face.top(); y <= face.bottom(); ++y)
            if (isInk(image, x, y))
                columns.insert(x);
    return columns;
}

QSet<int> shifted(const QSet<int> &rows, int dy)
{
    QSet<int> result;
    for (int row : rows)
        if (face.contains(face.left(), row + dy))
            result.insert(row + dy);
    return result;
}

// Whether every row of each set lies within one row of a row of the other.
bool withinOneRow(const QSet<int> &a, const QSet<int> &b)
{
    const auto near = [](const QSet<int> &rows, const QSet<int> &others) {
        return std::all_of(rows.begin(), rows.end(), [&others](int row) {
            return others.contains(row - 1) || others.contains(row) || others.contains(row + 1);
        });
    };
    return near(a, b) && near(b, a);
}

int difference(const QSet<int> &a, const QSet<int> &b)
{
    return (a - b).size() + (b - a).size();
}

// First and last of a non-empty set of rows.
QPair<int, int> span(const QSet<int> &rows)
{
    const auto [first, last] = std::minmax_element(rows.begin(), rows.end());
    return {*first, *last};
}

// Sets up a transition from one number to another in the given mode.
void startTransition(Digits &digits, Digits::Mode mode, int from, int to)
{
    digits.setValue(from);
    digits.setMode(mode);
    digits.changeValue(to);
}

const int oldNumber = 11;
const int newNumber = 88;

} // namespace

class tst_Digits : public QObject
{
    Q_OBJECT
private slots:
    void cardAtRest();
    void inkInsideCard_data();
    void inkInsideCard();
    void fontChangeRedrawsNumber();
    void shownNumber_data();
    void shownNumber();
    void transitionOnlyForNewNumber();
    void transitionRunsToRest();
    void interruptedTransition();
    void flipFrames_data();
    void flipFrames();
    void slideFrames();
    void rotateFrames_data();
    void rotateFrames();

    void clockLayout_data();
    void clockLayout();
    void clockBackground();
    void contextMenu_data();
    void contextMenu();
    void arrowKeys_data();
    void arrowKeys();
    void setClockShowsAtOnce();
};

void tst_Digits::cardAtRest()
{
    FramedDigits digits;
    const QImage image = digits.still();
    const QColor black(Qt::black);
    QCOMPARE(image.pixelColor(card.left() - 1, 30), black);
    QCOMPARE(image.pixelColor(card.right() + 1, 30), black);
    QCOMPARE(image.pixelColor(25, card.top() - 1), black);
    QCOMPARE(image.pixelColor(25, card.bottom() + 1), black);
    QVERIFY(qGray(image.pixel(card.left(), 30)) > 150);
    QVERIFY(qGray(image.pixel(card.right(), 30)) > 150);

    // The split line runs across the whole card, the rim stays inside it.
    for (int x : {card.left(), card.left() + 1, card.right() - 1, card.right()}) {
        QCOMPARE(image.pixelColor(x, splitRow), splitColour);
        QVERIFY(image.pixelColor(x, splitRow - 1) != splitColour);
        QVERIFY(image.pixelColor(x, splitRow + 1) != splitColour);
    }
    QCOMPARE(image.pixelColor(card.left() + 1, 40), rimColour);
    QCOMPARE(image.pixelColor(card.right(), 40), rimColour);
    QVERIFY(image.pixelColor(card.left(), 40) != rimColour);
    QVERIFY(image.pixelColor(card.right() - 1, 40) != rimColour);

    // Each half is light at its top and darker towards its bottom.
    const int x = card.right() - 2;
    QVERIFY(qGray(image.pixel(x, card.top() + 2)) > qGray(image.pixel(x, splitRow - 2)) + 30);
    QVERIFY(qGray(image.pixel(x, splitRow + 2)) > qGray(image.pixel(x, splitRow - 2)) + 30);
    QVERIFY(qGray(image.pixel(x, splitRow + 2)) > qGray(image.pixel(x, card.bottom() - 2)) + 30);
}

void tst_Digits::inkInsideCard_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("card");

    // The smallest card and the one of the dialog at its own size.
    const QList<QPair<QSize, QRect>> cards{{cardSize, card}, {QSize(103, 123), QRect(10, 10, 83, 103)}};
    // The card's own font, and wide faces with wide digits.
    const QStringList families{QString(), "DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono"};
    for (const QString &family : families) {
        for (const auto &[size, rect] : cards) {
            QTest::addRow("%s, %dx%d", family.isEmpty() ? "own font" : qPrintable(family), size.width(),
                          size.height())
                << family << size << rect;
        }
    }
}

// Whatever the font, the ink of every number stays inside the card with a
// twentieth of it to spare on each side; the numbers together are centred on
// it to within as much and not shrunk to nothing.
void tst_Digits::inkInsideCard()
{
    QFETCH(QString, family);
    QFETCH(QSize, size);
    QFETCH(QRect, card);

    FramedDigits digits(size);
    if (!family.isEmpty())
        digits.setFont(QFont(family, -1, QFont::Bold));
    QRect ink;
    // Counting down from 99 each number is new and drawn afresh.
    for (int n = 99; n >= 0; --n) {
        digits.setValue(n);
        ink |= inkBounds(digits.still());
    }
    const int dx = card.width() / 20;
    const int dy = card.height() / 20;
    QVERIFY2(card.adjusted(dx, dy, -dx, -dy).contains(ink),
             qPrintable(QStringLiteral("ink (%1,%2 %3x%4)")
                            .arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())));
    QVERIFY(ink.width() >= card.width() / 2);
    QVERIFY(qAbs((ink.left() - card.left()) - (card.right() - ink.right())) <= dx);
    QVERIFY(qAbs((ink.top() - card.top()) - (card.bottom() - ink.bottom())) <= dy);
}

// A font set on a card redraws the number it shows.
void tst_Digits::fontChangeRedrawsNumber()
{
    const QFont mono(QStringLiteral("DejaVu Sans Mono"), -1, QFont::Bold);
    FramedDigits shown;
    shown.setValue(42);
    const QImage ownFont = shown.still();
    shown.setFont(mono);

    FramedDigits drawnInMono;
    drawnInMono.setFont(mono);
    drawnInMono.setValue(42);
    QVERIFY(!sameIn(ownFont, drawnInMono.still(), card));
    QVERIFY(sameIn(shown.still(), drawnInMono.still(), card));
}

void tst_Digits::shownNumber_data()
{
    QTest::addColumn<int>("given");
    QTest::addColumn<int>("shown");

    QTest::newRow("below the range") << -1 << 0;
    QTest::newRow("above the range") << 123 << 99;
    QTest::newRow("single digit") << 7 << 7;
    QTest::newRow("two digits") << 58 << 58;
}

// Both ways of giving a number show the same clamped number.
void tst_Digits::shownNumber()
{
    QFETCH(int, given);
    QFETCH(int, shown);

    const QImage expected = stillOf(shown);
    QVERIFY(!sameIn(expected, stillOf(33), card));

    FramedDigits atOnce;
    atOnce.setValue(33);
    atOnce.setValue(given);
    QCOMPARE(atOnce.value(), shown);
    QVERIFY(!atOnce.inTransition());
    QVERIFY(sameIn(atOnce.still(), expected, atOnce.rect()));

    FramedDigits animated;
    startTransition(animated, Digits::ModeSlide, 33, given);
    QCOMPARE(animated.value(), shown);
    QVERIFY(sameIn(animated.frame(100), expected, card));
}

void tst_Digits::transitionOnlyForNewNumber()
{
    FramedDigits digits;
    QCOMPARE(digits.value(), 0);
    QVERIFY(!sameIn(digits.still(), stillOf(33), card));
    FramedDigits zero;
    zero.setValue(33);
    zero.setValue(0);
    QVERIFY(sameIn(digits.still(), zero.still(), digits.rect()));

    digits.changeValue(0);
    QVERIFY(!digits.inTransition());
    digits.setMode(Digits::ModeFlip);
    digits.changeValue(0);
    QVERIFY(!digits.inTransition());
    digits.setValue(99);
    digits.changeValue(150);
    QVERIFY(!digits.inTransition());

    digits.changeValue(98);
    QVERIFY(digits.inTransition());
}

void tst_Digits::transitionRunsToRest()
{
    FramedDigits digits;
    digits.setMode(Digits::ModeRotate);
    digits.changeValue(42);
    QVERIFY(digits.inTransition());
    QTRY_VERIFY(!digits.inTransition());
    QVERIFY(sameIn(digits.still(), stillOf(42), digits.rect()));
}

// A new number during a transition starts from the number it was heading for.
void tst_Digits::interruptedTransition()
{
    FramedDigits digits;
    startTransition(digits, Digits::ModeSlide, 0, 1);
    digits.changeValue(2);
    QVERIFY(digits.inTransition());
    QVERIFY(sameIn(digits.frame(0), stillOf(1), card));
    QVERIFY(sameIn(digits.frame(100), stillOf(2), card));
}

void tst_Digits::flipFrames_data()
{
    QTest::addColumn<int>("frame");
    QTest::addColumn<bool>("upperOld");
    QTest::addColumn<bool>("lowerOld");

    QTest::newRow("start") << 0 << true << true;
    QTest::newRow("old card edge on") << 50 << false << true;
    QTest::newRow("new card edge on") << 51 << false << true;
    QTest::newRow("end") << 100 << false << false;
}

void tst_Digits::flipFrames()
{
    QFETCH(int, frame);
    QFETCH(bool, upperOld);
    QFETCH(bool, lowerOld);

    const QImage oldStill = stillOf(oldNumber);
    const QImage newStill = stillOf(newNumber);
    QVERIFY(!sameIn(oldStill, newStill, upperBand));
    QVERIFY(!sameIn(oldStill, newStill, lowerBand));

    FramedDigits digits;
    startTransition(digits, Digits::ModeFlip, oldNumber, newNumber);
    const QImage image = digits.frame(frame);
    QVERIFY(sameIn(image, upperOld ? oldStill : newStill, upperBand));
    QVERIFY(sameIn(image, lowerOld ? oldStill : newStill, lowerBand));
    QCOMPARE(image.pixelColor(card.left() - 1, 40), QColor(Qt::black));
    QCOMPARE(image.pixelColor(card.right() + 1, 20), QColor(Qt::black));
}

void tst_Digits::slideFrames()
{
    const QImage oldStill = stillOf(oldNumber);
    const QImage newStill = stillOf(newNumber);
    FramedDigits digits;
    startTransition(digits, Digits::ModeSlide, oldNumber, newNumber);

    QVERIFY(sameIn(digits.frame(0), oldStill, card));
    QVERIFY(sameIn(digits.frame(100), newStill, card));

    // Halfway the old number has moved down and the new one follows it from
    // above, each by half the card's height. A number's faint top and bottom
    // rows may count as ink over one shade of the card and not over another.
    const int dy = cardSize.height() / 2;
    const QSet<int> expected = shifted(inkRows(oldStill), dy)
        + shifted(inkRows(newStill), dy - cardSize.height());
    QVERIFY(!expected.isEmpty());
    QVERIFY(withinOneRow(inkRows(digits.frame(50)), expected));
}

void tst_Digits::rotateFrames_data()
{
    QTest::addColumn<int>("frame");
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("tilted");

    QTest::newRow("start") << 0 << oldNumber << false;
    QTest::newRow("old number tilted") << 25 << oldNumber << true;
    QTest::newRow("edge on") << 50 << -1 << false;
    QTest::newRow("new number tilted") << 75 << newNumber << true;
    QTest::newRow("end") << 100 << newNumber << false;
}

void tst_Digits::rotateFrames()
{
    QFETCH(int, frame);
    QFETCH(int, number);
    QFETCH(bool, tilted);

    FramedDigits digits;
    startTransition(digits, Digits::ModeRotate, oldNumber, newNumber);
    const QImage image = digits.frame(frame);
    if (number < 0) {
        QVERIFY(inkRows(image).isEmpty());
        return;
    }
    const QImage shown = stillOf(number);
    if (!tilted) {
        QVERIFY(sameIn(image, shown, card));
        return;
    }
    // Tilted halfway to edge on, the number keeps its columns and shrinks
    // towards the centre line.
    const QImage other = stillOf(number == oldNumber ? newNumber : oldNumber);
    const QSet<int> rows = inkRows(image);
    QVERIFY(!rows.isEmpty());
    const QPair<int, int> tiltedSpan = span(rows);
    const QPair<int, int> restSpan = span(inkRows(shown));
    QVERIFY(tiltedSpan.first > restSpan.first);
    QVERIFY(tiltedSpan.second < restSpan.second);
    const QSet<int> columns = inkColumns(image);
    QVERIFY(difference(columns, inkColumns(shown)) < difference(columns, inkColumns(other)));
}

void tst_Digits::clockLayout_data()
{
    QTest::addColumn<QSize>("clockSize");
    QTest::addColumn<QRect>("hour");
    QTest::addColumn<QRect>("minute");

    QTest::newRow("smallest in the dialog")
        << QSize(100, 150) << QRect(0, 30, 50, 60) << QRect(50, 30, 50, 60);
    QTest::newRow("wide and low")
        << QSize(120, 100) << QRect(0, 9, 60, 72) << QRect(60, 9, 60, 72);
    QTest::newRow("odd width")
        << QSize(101, 151) << QRect(0, 30, 50, 60) << QRect(50, 30, 50, 60);
}

void tst_Digits::clockLayout()
{
    QFETCH(QSize, clockSize);
    QFETCH(QRect, hour);
    QFETCH(QRect, minute);

    QClockDlg clock;
    clock.resize(clockSize);
    clock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&clock));
    QCOMPARE(clock.hourDigits()->geometry(), hour);
    QCOMPARE(clock.minuteDigits()->geometry(), minute);
}

void tst_Digits::clockBackground()
{
    QWidget dialog;
    auto *clock = new QClockDlg(&dialog);
    clock->resize(100, 150);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        QCOMPARE(clock->palette().color(group, QPalette::Window), QColor(Qt::gray));

    const QImage image = dialog.grab().toImage();
    QCOMPARE(image.pixelColor(50, 10), QColor(Qt::gray));
    QCOMPARE(image.pixelColor(50, 140), QColor(Qt::gray));
    QCOMPARE(image.pixelColor(1, 31), QColor(Qt::black));
}

void tst_Digits::contextMenu_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("mode");

    QTest::newRow("slide") << 0 << "滑动(&S)" << int(Digits::ModeSlide);
    QTest::newRow("flip") << 1 << "翻页(&F)" << int(Digits::ModeFlip);
    QTest::newRow("rotate") << 2 << "旋转(&R)" << int(Digits::ModeRotate);
}

// A choice applies to both cards and moves them to the time last handed
// over, which setClock leaves alone.
void tst_Digits::contextMenu()
{
    QFETCH(int, action);
    QFETCH(QString, text);
    QFETCH(int, mode);

    QClockDlg clock;
    clock.resize(100, 150);
    QCOMPARE(clock.contextMenuPolicy(), Qt::ActionsContextMenu);
    QCOMPARE(clock.actions().size(), 3);
    QCOMPARE(clock.actions().at(action)->text(), text);

    clock.hourDigits()->setMode(Digits::Mode((mode + 1) % 3));
    clock.minuteDigits()->setMode(Digits::Mode((mode + 2) % 3));
    clock.actions().at(action)->trigger();
    QCOMPARE(int(clock.hourDigits()->mode()), mode);
    QCOMPARE(int(clock.minuteDigits()->mode()), mode);
    QVERIFY(!clock.hourDigits()->inTransition());
    QVERIFY(!clock.minuteDigits()->inTransition());

    clock.changeClock(9, 0);
    clock.setClock(12, 34);
    clock.actions().at(action)->trigger();
    QCOMPARE(clock.hourDigits()->value(), 9);
    QCOMPARE(clock.minuteDigits()->value(), 0);
    QVERIFY(clock.hourDigits()->inTransition());
    QVERIFY(clock.minuteDigits()->inTransition());
}

void tst_Digits::arrowKeys_data()
{
    QTest::addColumn<int>("startMode");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("right from slide") << 0 << int(Qt::Key_Right) << 1 << true;
    QTest::newRow("right from rotate wraps") << 2 << int(Qt::Key_Right) << 0 << true;
    QTest::newRow("left from slide wraps") << 0 << int(Qt::Key_Left) << 2 << true;
    QTest::newRow("left from flip") << 1 << int(Qt::Key_Left) << 0 << true;
    QTest::newRow("other key") << 1 << int(Qt::Key_Up) << 1 << false;
}

// The hour card's mode decides the next one for both cards.
void tst_Digits::arrowKeys()
{
    QFETCH(int, startMode);
    QFETCH(int, key);
    QFETCH(int, mode);
    QFETCH(bool, accepted);

    QClockDlg clock;
    clock.hourDigits()->setMode(Digits::Mode(startMode));
    clock.minuteDigits()->setMode(Digits::Mode((startMode + 1) % 3));
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&clock, &press);
    QCOMPARE(press.isAccepted(), accepted);
    QCOMPARE(int(clock.hourDigits()->mode()), mode);
    if (accepted)
        QCOMPARE(int(clock.minuteDigits()->mode()), mode);
}

void tst_Digits::setClockShowsAtOnce()
{
    QClockDlg clock;
    clock.resize(100, 150);
    clock.show();
    clock.setClock(12, 34);
    QCOMPARE(clock.hourDigits()->value(), 12);
    QCOMPARE(clock.minuteDigits()->value(), 34);
    QVERIFY(!clock.hourDigits()->inTransition());
    QVERIFY(!clock.minuteDigits()->inTransition());

    clock.setClock(-1, 123);
    QCOMPARE(clock.hourDigits()->value(), 0);
    QCOMPARE(clock.minuteDigits()->value(), 99);

    clock.changeClock(0, 5);
    QVERIFY(!clock.hourDigits()->inTransition());
    QVERIFY(clock.minuteDigits()->inTransition());
}

QTEST_MAIN(tst_Digits)
#include "tst_digits.moc"
