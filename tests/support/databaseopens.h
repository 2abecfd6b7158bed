#pragma once

class QThread;

// Counts how often any connection of the process opens a database file,
// while it exists: it puts a thin SQLite file system in front of the default
// one, which every connection opened meanwhile uses. One at a time.
class DatabaseOpens
{
public:
    DatabaseOpens();
    ~DatabaseOpens();

    DatabaseOpens(const DatabaseOpens &) = delete;
    DatabaseOpens &operator=(const DatabaseOpens &) = delete;

    // Whether the counting file system is in place.
    bool isCounting() const { return m_bCounting; }
    // Database files (not journals) opened since this object was made.
    int count() const;
    // The threads that opened them.
    int threads() const;
    // Opens by `thread` (another program's stand-in, say) are not counted.
    void leaveOut(const QThread *thread);

private:
    bool m_bCounting = false;
};
