/*
 * Holds tolerance entries in a list and moves them to and from a CSV file. read() takes the file
 * line by line through parseLine(), which splits a line and hands the fields to parseTolerance()
 * and parseBaseline(); write() goes the other way through fieldsOf(). Both directions depend on
 * one column order, shared by Field, header() and fieldsOf(). toleranceOf() also serves callers
 * that have three texts instead of a file line, so both get the same checks.
 */
#include "quality/tolerancetable.h"

#include "db/timetext.h"
#include "export/csvwriter.h"
#include "quality/csvfields.h"
#include "quality/measurevalue.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QTextStream>

namespace {

// The order is that of the columns in header() and fieldsOf(), so a new column has to go into all
// three. FieldCount follows from it: 9.
enum Field { Model, Measure, Nominal, Lower, Upper, BaselineStart, BaselineEnd, BaselineCentre,
             BaselineSigma, FieldCount };

const QString TimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

// value is left alone on failure. utf8 is a named variable because the string_view passed to
// parse() only points into it.
bool numberOf(const QString &text, double &value)
{
    const QByteArray utf8 = text.toUtf8();
    const std::optional<double> number =
        MeasureValue::parse(std::string_view(utf8.constData(), size_t(utf8.size())));
    if (number)
        value = *number;
    return number.has_value();
}

} // namespace

ToleranceEntry ToleranceTable::entry(const QString &model, const QualityMeasure &measure) const
{
    const int index = indexOf(model, measure);
    return index < 0 ? ToleranceEntry{model, measure, Tolerance(), std::nullopt}
                     : m_entries.at(index);
}

void ToleranceTable::set(const ToleranceEntry &entry)
{
    const int index = indexOf(entry.model, entry.measure);
    if (index < 0)
        m_entries.append(entry);
    else
        m_entries[index] = entry;
}

// The first match is the only one, since set() never appends a pair that is already there.
int ToleranceTable::indexOf(const QString &model, const QualityMeasure &measure) const
{
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries.at(i).model == model && m_entries.at(i).measure == measure)
            return i;
    return -1;
}

bool ToleranceTable::read(const QString &path, QString &problem, const QStringList &models,
                          QStringList *skipped)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        problem = tr("无法打开公差文件 %1：%2").arg(path, file.errorString());
        return false;
    }
    QTextStream in(&file);
    in.setCodec("UTF-8");
    if (in.readLine().trimmed() != header()) {
        problem = tr("%1 不是公差文件：第一行应为 %2").arg(path, header());
        return false;
    }
    // Lines go into a separate table that replaces this one only after the last line has parsed,
    // so an error midway changes nothing.
    ToleranceTable read;
    for (int number = 2; !in.atEnd(); ++number) {
        const QString line = in.readLine();
        if (line.trimmed().isEmpty())
            continue;
        ToleranceEntry entry;
        if (!parseLine(line, entry, problem)) {
            problem = tr("%1 第 %2 行：%3").arg(path).arg(number).arg(problem);
            return false;
        }
        // The check comes after parsing, so a malformed line stops the import even if its model
        // would have been skipped.
        if (!models.isEmpty() && !models.contains(entry.model)) {
            if (skipped && !skipped->contains(entry.model))
                *skipped << entry.model;
            continue;
        }
        // When a model and measure occur twice, the later line wins.
        read.set(entry);
    }
    *this = read;
    return true;
}

bool ToleranceTable::write(const QString &path, QString &problem) const
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        QTextStream out(&file);
        out.setCodec("UTF-8");
        out << header() << '\n';
        for (const ToleranceEntry &entry : m_entries) {
            QStringList fields;
            for (const QString &field : fieldsOf(entry))
                fields << CsvWriter::field(field);
            out << fields.join(QLatin1Char(',')) << '\n';
        }
        // The stream buffers its text, which must reach the file before commit() puts it in place.
        // Leaving without a commit keeps the existing file.
        out.flush();
        if (file.commit())
            return true;
    }
    problem = tr("无法写入公差文件 %1：%2").arg(path, file.errorString());
    return false;
}

QString ToleranceTable::numberText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString ToleranceTable::header()
{
    return QStringLiteral("model,measure,nominal,lower,upper,baseline_start,baseline_end,"
                          "baseline_centre,baseline_sigma");
}

bool ToleranceTable::parseLine(const QString &line, ToleranceEntry &entry, QString &problem)
{
    QStringList fields;
    if (!CsvFields::split(line, fields)) {
        problem = tr("引号未闭合");
        return false;
    }
    if (fields.size() != FieldCount) {
        problem = tr("应有 %1 个字段，却有 %2 个").arg(int(FieldCount)).arg(fields.size());
        return false;
    }
    entry.model = fields.at(Model);
    if (entry.model.isEmpty()) {
        problem = tr("型号为空");
        return false;
    }
    if (!QualityMeasure::fromKey(fields.at(Measure).trimmed(), entry.measure)) {
        problem = tr("未知的测量项 %1").arg(fields.at(Measure));
        return false;
    }
    if (!parseTolerance(fields, entry, problem))
        return false;
    return parseBaseline(fields, entry, problem);
}

bool ToleranceTable::parseTolerance(const QStringList &fields, ToleranceEntry &entry,
                                    QString &problem)
{
    return toleranceOf(fields.at(Nominal), fields.at(Lower), fields.at(Upper), entry.tolerance,
                       problem);
}

// Three empty limits are no tolerance: a baseline may be kept without one.
bool ToleranceTable::toleranceOf(const QString &nominalText, const QString &lowerText,
                                 const QString &upperText, Tolerance &tolerance, QString &problem)
{
    // Spaces alone count as empty. A single filled text is enough to send all three through the
    // number check.
    if ((nominalText + lowerText + upperText).trimmed().isEmpty()) {
        tolerance = Tolerance();
        return true;
    }
    double limits[3] = {};
    const QString texts[3] = {nominalText, lowerText, upperText};
    for (int i = 0; i < 3; ++i) {
        if (!numberOf(texts[i], limits[i])) {
            problem = tr("%1 不是数字").arg(texts[i]);
            return false;
        }
    }
    // The names bind by position, so they must follow the order in texts.
    const auto [nominal, lower, upper] = limits;
    if (lower > upper) {
        problem = tr("下限 %1 高于上限 %2").arg(numberText(lower), numberText(upper));
        return false;
    }
    // The bounds themselves pass: a nominal of 20 with limits 20 and 20.5 is accepted.
    if (nominal < lower || nominal > upper) {
        problem = tr("名义值 %1 不在下限与上限之间").arg(numberText(nominal));
        return false;
    }
    tolerance = Tolerance(nominal, lower, upper);
    return true;
}

bool ToleranceTable::parseBaseline(const QStringList &fields, ToleranceEntry &entry,
                                   QString &problem)
{
    const QStringList baseline = fields.mid(BaselineStart);
    // entry.baseline stays as it came in, which is absent for the fresh entry read() passes.
    if (baseline.join(QString()).trimmed().isEmpty())
        return true;
    const QDateTime start = QDateTime::fromString(fields.at(BaselineStart), TimeFormat);
    const QDateTime end = QDateTime::fromString(fields.at(BaselineEnd), TimeFormat);
    double centre = 0;
    double sigma = 0;
    // One filled field makes the other three required. start may equal end, and !(sigma > 0) also
    // rejects NaN, which sigma <= 0 would let through.
    if (!start.isValid() || !end.isValid() || start > end
        || !numberOf(fields.at(BaselineCentre), centre)
        || !numberOf(fields.at(BaselineSigma), sigma) || !(sigma > 0)) {
        problem = tr("基准不完整或无效");
        return false;
    }
    entry.baseline = Baseline(start, end, centre, sigma);
    return true;
}

QStringList ToleranceTable::fieldsOf(const ToleranceEntry &entry)
{
    QStringList fields{entry.model, entry.measure.key()};
    const Tolerance &tolerance = entry.tolerance;
    // Unset limits still take three empty fields, which keeps the baseline at indexes 5 to 8 and
    // the count at the 9 that parseLine() requires.
    if (tolerance.isSet())
        fields << numberText(tolerance.nominal()) << numberText(tolerance.lower())
               << numberText(tolerance.upper());
    else
        fields << QString() << QString() << QString();
    if (!entry.baseline)
        return fields << QString() << QString() << QString() << QString();
    const Baseline &baseline = *entry.baseline;
    return fields << TimeText::of(baseline.start()) << TimeText::of(baseline.end())
                  << numberText(baseline.centre()) << numberText(baseline.sigma());
}
