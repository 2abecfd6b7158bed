#pragma once

#include <QLoggingCategory>

// The pictures' category, "rimscan.pictures": each picture the image view
// decodes, its size and the size it was decoded at. Off by default.
Q_DECLARE_LOGGING_CATEGORY(picturesLog)
