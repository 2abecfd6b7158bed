#pragma once

#include "browse/livesource.h"

#include <QCoreApplication>

// Following the plant's database: a look reads the keys shipped of the
// line followed (or of every line), a table of a few rows; rows were added
// when they differ from the last look's. The new rows to be told of are
// those above the last look's keys and at or below the new ones, which the
// primary key (line, generation, uid) finds. A count keeps to the keys
// shipped when it counts (ShippedCount).
class PlantLive : public LiveSource
{
    Q_DECLARE_TR_FUNCTIONS(PlantLive)

public:
    LookWork look(const Followed &followed, const QVariant &mark) const override;
    Count count(const RecordSelection &selection,
                const std::optional<QString> &line) const override;

private:
    static Look read(JobContext &context, const Followed &followed, const QVariant &mark);
    // Tells `look` of the rows shipped between the two keys that `followed`
    // tells of.
    static void readNotice(JobContext &context, const Followed &followed,
                           const ShippedKeys &earlier, const ShippedKeys &now, Look &look);
};
