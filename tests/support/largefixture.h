#pragma once

#include <QStringList>

// Statements that fill a detection database with `rows` production records
// of 2019 (four at each minute, a 500-byte picture each) and as many log
// rows of classes 1, 4 and 5 in turn, one a second from 2019-01-01.
QStringList largeFixtureSql(int rows);
