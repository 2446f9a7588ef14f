#include "ui/CollectionLoader.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>
#include <string_view>
#include <unordered_map>

#ifdef __linux__
#include <cerrno>

#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

// How often the GUI thread takes rows in, and how long taking one batch may hold it: the
// batch's size follows what the last one cost, which depends on the table's sort and size.
constexpr int kBatchMs = 15;
constexpr double kBatchBudgetMs = 20;
constexpr std::size_t kFirstBatch = 250;
constexpr std::size_t kLeastBatch = 16;
constexpr std::size_t kMostBatch = 4000;
// The nice value of the readers.
constexpr int kReaderNice = 5;

// Readers run a little behind the GUI thread: on a busy machine the window still answers
// while every core reads. (On Linux a nice value belongs to the thread that sets it.)
void YieldToTheWindow() {
#ifdef __linux__
    static thread_local bool bDone = false;
    if (!bDone) {
        bDone = true;
        errno = 0;
        const int nNice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
        if (errno == 0 && nNice < kReaderNice)
            ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kReaderNice);
    }
#endif
}

} // namespace

struct CCollectionLoader::JOB {
    std::string strFolder;
    bool bSubfolders = false;
    std::int32_t nStartElevation = 1;
    KNOWN_ROWS known;
    bool bOnlyKnown = false;
    int nWorkers = 1;

    std::atomic<bool> bCancel = false;
    std::atomic<std::size_t> nNext = 0; // the next of toRead to take
    std::vector<std::string> toRead;    // set by the scan before any reader starts

    std::mutex lock; // guards what follows
    bool bListed = false;
    bool bFolderFound = false;
    FOUND_PATHS found;
    std::vector<std::string> folders;
    std::deque<COLLECTION_ROW> ready; // read, not yet taken by the GUI thread
    int nReadersLeft = 0;
    bool bOver = false;   // every reader has ended
    bool bPosted = false; // a drain is on its way to the GUI thread
};

CCollectionLoader::CCollectionLoader(QObject* pParent) : QObject(pParent), m_nBatch(kFirstBatch) {
    // Rows are taken in at most so often: each batch costs the table a layout and a paint.
    m_batch.setSingleShot(true);
    m_batch.setInterval(kBatchMs);
    connect(&m_batch, &QTimer::timeout, this, [this] {
        // A copy: the drain that ends the load lets go of m_pJob.
        if (const std::shared_ptr<JOB> pJob = m_pJob)
            Drain(pJob);
    });
    // One core stays free for the GUI thread, which takes the rows in.
    m_pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
}

CCollectionLoader::~CCollectionLoader() {
    if (m_pJob)
        m_pJob->bCancel = true;
    m_pool.waitForDone();
}

void CCollectionLoader::Start(const std::string& strFolder, bool bSubfolders,
                              std::int32_t nStartElevation, KNOWN_ROWS known, bool bOnlyKnown) {
    if (m_pJob)
        m_pJob->bCancel = true;
    auto pJob = std::make_shared<JOB>();
    pJob->strFolder = strFolder;
    pJob->bSubfolders = bSubfolders;
    pJob->nStartElevation = nStartElevation;
    pJob->known = std::move(known);
    pJob->bOnlyKnown = bOnlyKnown;
    pJob->nWorkers = m_pool.maxThreadCount();
    m_pJob = pJob;
    m_batch.stop();
    m_nToRead = 0;
    m_nRead = 0;
    m_bListed = false;
    m_pool.start([this, pJob] { Scan(this, pJob); });
}

void CCollectionLoader::Cancel() {
    if (m_pJob)
        m_pJob->bCancel = true;
}

void CCollectionLoader::Scan(CCollectionLoader* pLoader, const std::shared_ptr<JOB>& pJob) {
    auto pFound = std::make_shared<std::vector<std::string>>();
    std::vector<std::string> folders;
    const bool bFound = FindDesigns(pJob->strFolder, pJob->bSubfolders, *pFound, &folders);
    std::unordered_map<std::string_view, const COLLECTION_ROW*> known;
    known.reserve(pJob->known.size());
    for (const std::shared_ptr<const COLLECTION_ROW>& pRow : pJob->known)
        known.emplace(pRow->strPath, pRow.get());
    for (const std::string& strPath : *pFound) {
        const auto it = known.find(strPath);
        if (it == known.end()) {
            if (!pJob->bOnlyKnown)
                pJob->toRead.push_back(strPath);
            continue;
        }
        const COLLECTION_ROW& row = *it->second;
        const FILE_VERSION version = VersionOfFile(strPath);
        if (row.nStartElevation != pJob->nStartElevation || row.nSize != version.nSize ||
            row.nModified != version.nModified || row.nChanged != version.nChanged)
            pJob->toRead.push_back(strPath);
    }
    const int nReaders =
        std::clamp(static_cast<int>(pJob->toRead.size()), 1, std::max(1, pJob->nWorkers));
    {
        const std::lock_guard guard(pJob->lock);
        pJob->bListed = true;
        pJob->bFolderFound = bFound;
        pJob->found = std::move(pFound);
        pJob->folders = std::move(folders);
        pJob->nReadersLeft = nReaders;
    }
    pLoader->Post(pJob);
    // This thread reads too; the others join it.
    for (int i = 1; i < nReaders; ++i)
        pLoader->m_pool.start([pLoader, pJob] { ReadDesigns(pLoader, pJob); });
    ReadDesigns(pLoader, pJob);
}

void CCollectionLoader::ReadDesigns(CCollectionLoader* pLoader, const std::shared_ptr<JOB>& pJob) {
    YieldToTheWindow();
    while (!pJob->bCancel) {
        const std::size_t n = pJob->nNext.fetch_add(1);
        if (n >= pJob->toRead.size())
            break;
        const std::string& strPath = pJob->toRead[n];
        if (pLoader->m_fnBeforeRead)
            pLoader->m_fnBeforeRead(strPath);
        if (pJob->bCancel)
            break;
        COLLECTION_ROW row = ReadCollectionRow(strPath, pJob->nStartElevation);
        bool bPost = false;
        {
            const std::lock_guard guard(pJob->lock);
            pJob->ready.push_back(std::move(row));
            bPost = !pJob->bPosted;
            pJob->bPosted = true;
        }
        if (bPost)
            pLoader->Post(pJob);
    }
    {
        const std::lock_guard guard(pJob->lock);
        pJob->bOver = --pJob->nReadersLeft == 0;
        if (!pJob->bOver)
            return;
    }
    pLoader->Post(pJob);
}

void CCollectionLoader::Post(const std::shared_ptr<JOB>& pJob) {
    QMetaObject::invokeMethod(
        this,
        [this, pJob] {
            // The first rows after a pause are taken at once; then one batch a period.
            if (pJob == m_pJob && !m_batch.isActive()) {
                const qint64 nSince = m_sinceBatch.isValid() ? m_sinceBatch.elapsed() : kBatchMs;
                m_batch.start(static_cast<int>(std::max<qint64>(0, kBatchMs - nSince)));
            }
        },
        Qt::QueuedConnection);
}

void CCollectionLoader::Drain(const std::shared_ptr<JOB>& pJob) {
    if (pJob != m_pJob)
        return; // a load given up for another
    std::vector<COLLECTION_ROW> rows;
    bool bListed = false;
    bool bOver = false;
    bool bMore = false;
    {
        const std::lock_guard guard(pJob->lock);
        // A batch the table takes in well under a frame; the rest comes with the next turn
        // of the event loop, so input is answered between batches.
        const std::size_t nTake = std::min(pJob->ready.size(), m_nBatch);
        const auto split = pJob->ready.begin() + static_cast<std::ptrdiff_t>(nTake);
        rows.assign(std::make_move_iterator(pJob->ready.begin()), std::make_move_iterator(split));
        pJob->ready.erase(pJob->ready.begin(), split);
        bMore = !pJob->ready.empty();
        pJob->bPosted = bMore;
        bListed = pJob->bListed;
        bOver = pJob->bOver && !bMore;
    }
    m_sinceBatch.start();
    if (bMore)
        m_batch.start(kBatchMs);
    if (bListed && !m_bListed) {
        m_bListed = true;
        m_nToRead = static_cast<int>(pJob->toRead.size());
        emit listed(m_nToRead);
    }
    if (!rows.empty()) {
        // The files are read in the order of their paths, give or take the workers: in that
        // order a batch mostly lands in one stretch of a table sorted by name.
        std::sort(rows.begin(), rows.end(), [](const COLLECTION_ROW& a, const COLLECTION_ROW& b) {
            return a.strPath < b.strPath;
        });
        m_nRead += static_cast<int>(rows.size());
        const std::size_t nRows = rows.size();
        QElapsedTimer timer;
        timer.start();
        emit rowsRead(rows);
        // A full batch tells what a row costs; a smaller one only when it took too long.
        const double dMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        if (nRows == m_nBatch || dMs > kBatchBudgetMs) {
            const double dFit = static_cast<double>(nRows) * kBatchBudgetMs / std::max(dMs, 0.1);
            m_nBatch = std::clamp(static_cast<std::size_t>(dFit), kLeastBatch,
                                  std::min(kMostBatch, 2 * m_nBatch));
        }
    }
    if (!bOver || pJob != m_pJob)
        return;
    m_pJob.reset();
    const bool bCancelled = pJob->bCancel && m_nRead < m_nToRead;
    const FOUND_PATHS found =
        pJob->found ? pJob->found : std::make_shared<const std::vector<std::string>>();
    emit finished(pJob->bFolderFound, bCancelled, found, pJob->folders);
}
