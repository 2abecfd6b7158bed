#pragma once

#include <QString>

// Where an export is saved.
namespace ExportPath {

// What an export does with a file that exists already.
enum class Existing {
    Replace, // the dialog asks whether to replace it
    Append,  // the dialog asks whether to add the export at its end
};

// Asks the operator for the file of an export, proposing `namePattern` with
// today's date ("yyyy_MM_dd") in place of %1, in the folder of the last
// export (kept as "exportFolder" in the settings file) or else the documents
// folder; empty when the operator cancels. A CSV pattern offers an Excel
// workbook beside it where the export can write one: the file then gets the
// suffix of the type chosen.
//
// Given `thumbnails`, the dialog also offers a check box (object name
// "thumbnailBox") whose state `thumbnails` gets: whether a workbook chosen
// should hold each record's thumbnail.
enum class Workbook { Offered, NotOffered };
QString ask(const QString &namePattern, Existing existing = Existing::Replace,
            Workbook workbook = Workbook::Offered, bool *thumbnails = nullptr);

} // namespace ExportPath
