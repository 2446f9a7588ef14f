// Reads the designs of a folder on worker threads. The folder is listed first; then every
// design whose file is not the version already shown is read, and the rows come back to the
// GUI thread in batches as they are ready, so the window never waits for a file.
#pragma once

#include "ui/CollectionRow.h"

#include <QElapsedTimer>
#include <QObject>
#include <QThreadPool>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The rows a load may keep: each is read again only when its file has changed since, or
// when it was computed at another starting elevation.
using KNOWN_ROWS = std::vector<std::shared_ptr<const COLLECTION_ROW>>;
// Every design path of a folder, sorted.
using FOUND_PATHS = std::shared_ptr<const std::vector<std::string>>;

class CCollectionLoader : public QObject {
    Q_OBJECT
public:
    explicit CCollectionLoader(QObject* pParent = nullptr);
    // Cancels a load under way and waits for its workers.
    ~CCollectionLoader() override;

    // Lists strFolder (and the folders below it when bSubfolders) and reads, from
    // nStartElevation, every design not in known at the same version and elevation; with
    // bOnlyKnown, of those only the ones in known. A load under way is cancelled first; its
    // rows no longer arrive.
    void Start(const std::string& strFolder, bool bSubfolders, std::int32_t nStartElevation,
               KNOWN_ROWS known, bool bOnlyKnown = false);
    // Stops reading: the rows read so far still arrive, then finished.
    void Cancel();
    bool IsLoading() const { return m_pJob != nullptr; }
    int GetToRead() const { return m_nToRead; }
    int GetRead() const { return m_nRead; }

    // Called on a worker thread before each file is read; for tests that hold a load up.
    std::function<void(const std::string&)> m_fnBeforeRead;

signals:
    // The folder has been listed: nToRead designs are to be read.
    void listed(int nToRead);
    // Rows read since the last batch (moved from by the receiver).
    void rowsRead(std::vector<COLLECTION_ROW>& rows);
    // The load is over. bFolderFound false: the folder is gone or cannot be read. found
    // holds every design path of the folder, folders every folder listed.
    void finished(bool bFolderFound, bool bCancelled, const FOUND_PATHS& found,
                  const std::vector<std::string>& folders);

private:
    struct JOB;
    void Post(const std::shared_ptr<JOB>& pJob);
    void Drain(const std::shared_ptr<JOB>& pJob);
    static void Scan(CCollectionLoader* pLoader, const std::shared_ptr<JOB>& pJob);
    static void ReadDesigns(CCollectionLoader* pLoader, const std::shared_ptr<JOB>& pJob);

    QThreadPool m_pool;
    QTimer m_batch;              // takes the next batch of rows
    QElapsedTimer m_sinceBatch;  // since the last batch was taken
    std::shared_ptr<JOB> m_pJob; // the load under way, or null
    int m_nToRead = 0;
    int m_nRead = 0;
    bool m_bListed = false; // listed has been sent for the load under way
    std::size_t m_nBatch;   // the most rows taken in at once
};
