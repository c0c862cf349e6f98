#pragma once
// A structure's own files, and the one safe way to delete them. Both programs delete through
// here: the modeller's delete and move commands and the companion's deletion keyword.
//
// A structure's own files are named by its stem (the file name without folder and extension):
//   - the stem itself with a known structure or picture extension ("model.sxs", "model.jpg");
//   - the stem followed by "_" and digits, the parts of a converted library ("model_1.sxs");
//   - a picture named after the structure file ("model.sxs.bmp", "model_sxs.jpg");
//   - its logs: the stem, or the stem, "-" and a kind, with the extension "log" ("MODEL-DAT.log").
// The foreign file a structure was converted from ("model.xyz", "model.cif") is not one of them:
// other programs read it, and it goes only when the user confirms it by name. Case is ignored. A neighbour that only shares the first letters ("modelling.sxs", "ab.sxs"
// beside "a.sxs") is never one of them, so no deletion ever works as a prefix wildcard.
#include <QString>
#include <QStringList>

namespace qb {

// Whether the file name (no folder) is one of the structure's own files.
bool IsOwnFileOf(const QString& fileName, const QString& stem);
// Whether the file name is a foreign-format file of that stem ("model.xyz").
bool IsSourceFileOf(const QString& fileName, const QString& stem);
// Whether a stem may name a deletion: at least two characters, no wildcard, separator or "..".
bool IsDeletableStem(const QString& stem);
// The structure's own files in one folder, as full paths sorted by name ignoring case.
QStringList OwnFilesIn(const QString& folder, const QString& stem);

// The folders below the program folder that hold structures' files, and so may lose them.
QStringList DataFolderNames();

enum class DeleteScope {
    OwnFolder,   // the one folder given
    DataFolders, // every data folder below the program folder and their sub-folders, and the
                 // folder given (the structure's own), when one is given
};

struct DeleteRequest {
    QString stem;
    DeleteScope scope = DeleteScope::OwnFolder;
    QString folder;          // the structure's own folder (OwnFolder: the only one)
    QString programFolder;   // "C:\qelbrix": never deleted in itself; DataFolders searches below it
    QString keepFolder;      // when set, every file is copied there (replacing) before it goes
    QString spareFolder;     // when set, a copy is put there too, unless that name exists there
    QStringList sources;     // foreign source files of the stem the user confirmed: deleted as well
};

struct DeleteOutcome {
    QString refusal;          // why nothing was done ("" when the request was taken)
    QStringList deleted;      // files that are gone
    QStringList failed;       // files that stay: read-only, locked, or their copy failed
};

// The foreign-format files of the stem that the request reaches (its folder, or every data
// folder), for the user to confirm into `sources`.
QStringList SourceFilesFor(const DeleteRequest& request);

// Deletes the structure's own files as asked. Each file is copied first and deleted only when
// its copies are there in full; a file that cannot go stays and is listed in `failed`. Copies in a
// folder named "deleted" and links are never touched.
DeleteOutcome SafeDeleteStructureFiles(const DeleteRequest& request);

} // namespace qb
