#include "timepick/qtimedlg.h"

#include "resources/appicons.h"
#include "timepick/qclockdlg.h"
#include "ui_qtimedlg.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>

#include <utility>

namespace {

// The hidden column header of the calendar's grid keeps each column at least
// as wide as the widest glyph of the font; in a face with wide symbols, such
// as a math face offered as the default, that stretches the dialog far past
// its size. Without that floor the day names and numbers alone decide how
// wide the columns must be.
void fitCalendarColumnsToText(QCalendarWidget *calendar)
{
    auto *grid = calendar->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
    grid->horizontalHeader()->setMinimumSectionSize(0);
}

bool isEnter(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

QTimeDlg::QTimeDlg(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::QTimeDlg>())
{
    ui->setupUi(this);
    fitCalendarColumnsToText(ui->calendarWidget_timedlg);
    m_pClock = new QClockDlg(this);
    m_pClock->setMinimumSize(100, 150);
    ui->gridLayout->addWidget(m_pClock);
    setWindowIcon(AppIcons::dialog());
    setWindowFlags(Qt::WindowCloseButtonHint);

    connect(ui->hour_comboBox, &QComboBox::currentTextChanged, this, &QTimeDlg::onCurrentStrChange);
    connect(ui->minute_comboBox, &QComboBox::currentTextChanged, this, &QTimeDlg::onCurrentStrChange);
    connect(ui->pushButton_timedlg, &QPushButton::clicked, this, &QTimeDlg::SlotOk);
    connect(ui->calendarWidget_timedlg, &QCalendarWidget::clicked, this, &QTimeDlg::SlotCalWidget);
    connect(ui->calendarWidget_timedlg, &QCalendarWidget::currentPageChanged, this,
            &QTimeDlg::oncurrentPageChanged);
    // The arrow keys and a typed date move the selection without a click.
    connect(ui->calendarWidget_timedlg, &QCalendarWidget::selectionChanged, this,
            [this] { SlotCalWidget(ui->calendarWidget_timedlg->selectedDate()); });
    connect(ui->calendarWidget_timedlg, &QCalendarWidget::activated, this,
            &QTimeDlg::onCalendarActivated);
    // The calendar's grid takes the keys while it has the focus.
    ui->calendarWidget_timedlg->focusProxy()->installEventFilter(this);
}

QTimeDlg::~QTimeDlg() = default;

void QTimeDlg::setBoundKind(BoundKind kind)
{
    m_Kind = kind;
}

void QTimeDlg::SetDateTime(const QDateTime &dt)
{
    m_Loaded = dt;
    m_Time = QTime(dt.time().hour(), dt.time().minute());
    m_Date = dt.date();
    m_pClock->setClock(m_Time.hour(), m_Time.minute());
    ui->hour_comboBox->setCurrentText(QString::number(m_Time.hour()));
    ui->minute_comboBox->setCurrentText(QString::number(m_Time.minute()));
    ui->calendarWidget_timedlg->setSelectedDate(m_Date);
    updateText();
}

void QTimeDlg::GetDateTime(QDateTime &dt) const
{
    // OK without a change returns the bound as it was, so 23:59:59 stays 23:59:59.
    if (isLoadedBoundPicked()) {
        dt = m_Loaded;
        return;
    }
    const int second = m_Kind == BoundKind::End ? 59 : 0;
    dt.setDate(m_Date);
    dt.setTime(QTime(m_Time.hour(), m_Time.minute(), second));
}

bool QTimeDlg::isLoadedBoundPicked() const
{
    const QTime loaded = m_Loaded.time();
    return m_Date == m_Loaded.date() && m_Time.hour() == loaded.hour()
        && m_Time.minute() == loaded.minute();
}

bool QTimeDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->calendarWidget_timedlg->focusProxy() && event->type() == QEvent::KeyPress)
        m_bEnterInCalendar = isEnter(static_cast<const QKeyEvent *>(event));
    return QDialog::eventFilter(watched, event);
}

void QTimeDlg::SlotOk()
{
    accept();
}

// The calendar confirms its day on Enter, but also on a double click and, in
// styles that activate on a single click, on every click: only Enter is OK.
void QTimeDlg::onCalendarActivated()
{
    if (std::exchange(m_bEnterInCalendar, false))
        accept();
}

void QTimeDlg::SlotCalWidget(QDate date)
{
    m_Date = date;
    updateText();
}

void QTimeDlg::onCurrentStrChange(QString str)
{
    const int value = str.toInt();
    if (sender() == ui->hour_comboBox)
        setTime(QTime(value, m_Time.minute()));
    else if (sender() == ui->minute_comboBox)
        setTime(QTime(m_Time.hour(), value));
}

void QTimeDlg::oncurrentPageChanged(int nyear, int nMonth)
{
    // A day past the end of the shown month becomes its last day, so the held date stays valid.
    const int lastDay = QDate(nyear, nMonth, 1).daysInMonth();
    m_Date.setDate(nyear, nMonth, qMin(m_Date.day(), lastDay));
    updateText();
}

void QTimeDlg::setTime(const QTime &time)
{
    m_Time = time;
    m_pClock->changeClock(m_Time.hour(), m_Time.minute());
    updateText();
}

void QTimeDlg::updateText()
{
    ui->label_timedlg->setText(QStringLiteral("%1 %2").arg(m_Date.toString(QStringLiteral("yyyy-MM-dd")),
                                                         m_Time.toString(QStringLiteral("hh:mm"))));
}
