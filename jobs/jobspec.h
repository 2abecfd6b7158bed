#pragma once

#include <QString>

// What a job of a JobThread is, as its owner describes it.
struct JobSpec
{
    // What the job is ("数据导出") and what it is doing at first.
    QString name;
    QString text;
    // A waited job keeps the operator waiting in the waiting dialog.
    bool waited = false;
    // Jobs of one stream (JobThread::newStream) answer newest first: a newer
    // one stops the older ones still under way and makes their answers
    // stale. 0: a stream of its own.
    int stream = 0;
};
