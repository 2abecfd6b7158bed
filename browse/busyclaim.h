#pragma once

// A page's busy flag held for one scope: while the page checks and starts a
// query (its prompts run nested event loops), the query button pressed again
// is turned away. A claim made while the flag is set claims nothing.
class BusyClaim
{
public:
    explicit BusyClaim(bool &busy)
        : m_busy(busy)
        , m_bClaimed(!busy)
    {
        m_busy = true;
    }
    ~BusyClaim()
    {
        if (m_bClaimed)
            m_busy = false;
    }
    BusyClaim(const BusyClaim &) = delete;
    BusyClaim &operator=(const BusyClaim &) = delete;

    bool isClaimed() const { return m_bClaimed; }

private:
    bool &m_busy;
    bool m_bClaimed;
};
