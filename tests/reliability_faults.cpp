// Faults of the file under the program: a full disk, a file or folder that cannot be written,
// a file removed or replaced while the program runs, a damaged file at start-up.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <iostream>
#include <random>

#include "app/failure_log.h"
#include "app/settings_store.h"
#include "store/error.h"
#include "store/file/engine_error.h"
#include "store/file/file_database.h"
#include "store/location.h"
#include "store/memo_table.h"
#include "store/schema.h"
#include "support/faults.h"
#include "support/files.h"
#include "support/processes.h"

using namespace testing_support;

namespace {

store::memo::NewMessage message(int i) {
    store::memo::NewMessage m;
    m.addressee = QStringLiteral("受信者");
    m.caller = QStringLiteral("佐藤%1").arg(i);
    m.taker = QStringLiteral("送信者");
    m.memo = QStringLiteral("%1 ").arg(i, 6, 10, QLatin1Char('0')).leftJustified(100, u'伝');
    m.phone = QStringLiteral("03-1234-%1").arg(i, 4, 10, QLatin1Char('0'));
    m.receivedAt = QStringLiteral("2026/12/07 10:00");
    return m;
}

std::unique_ptr<store::Database> open(const QString& path, int busyMs = 1000) {
    store::Workspace ws{std::chrono::milliseconds(busyMs)};
    return ws.openDatabase(path, store::memo::tableName(), store::memo::requiredColumns());
}

// Every メモ in the order of ＮＯ, from a fresh open.
QStringList memos(const QString& path) {
    auto db = store::Workspace{std::chrono::milliseconds(1000)}.openFile(
        path, store::memo::tableName(), store::memo::requiredColumns());
    store::file::Recordset rs =
        db->openRecordset(QStringLiteral("Select メモ From MEMO_T Order By ＮＯ"));
    QStringList out;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        out << rs.field(0).value();
    }
    return out;
}

QByteArray hashOf(const QString& path) {
    return QCryptographicHash::hash(fileBytes(path), QCryptographicHash::Sha256);
}

// Each of the window's operations on the data file, as its handler calls the store.
struct Operation {
    const char* name;
    std::function<void(store::Database&)> run;
};

std::vector<Operation> readOperations() {
    return {
        {"pick lists", [](store::Database& db) { store::memo::pickLists(db); }},
        {"received list", [](store::Database& db) { store::memo::receivedList(db, "受信者"); }},
        {"sent list", [](store::Database& db) { store::memo::sentList(db, "送信者"); }},
        {"poll", [](store::Database& db) { store::memo::hasUnread(db, "受信者"); }},
    };
}

std::vector<Operation> writeOperations() {
    return {
        {"send", [](store::Database& db) { store::memo::insert(db, message(999)); }},
        {"mark read",
         [](store::Database& db) {
             store::memo::Listing listed = store::memo::receivedList(db, "受信者");
             store::memo::markRead(db, "受信者", "2026/12/07", store::memo::highestNumber(listed));
         }},
        {"delete", [](store::Database& db) { store::memo::remove(db, 1); }},
    };
}

std::vector<Operation> allOperations() {
    std::vector<Operation> all = readOperations();
    for (Operation& op : writeOperations()) {
        all.push_back(std::move(op));
    }
    return all;
}

// The primary engine code the operation failed with, or SQLITE_OK.
int failure(const Operation& op, store::Database& db) {
    try {
        op.run(db);
    } catch (const store::Error& e) {
        return e.primaryCode();
    }
    return SQLITE_OK;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// A full disk

TEST(DiskFull, ASendOnAFullDiskFailsLeavesEarlierMessagesIntactAndWorksOnceThereIsRoom) {
    SmallDisk disk(256 * 1024);
    if (!disk.mounted()) {
        GTEST_SKIP() << disk.why().toStdString()
                     << "; the file-size limit test makes the same fault";
    }
    const QString data = disk.path(QStringLiteral("dulvane.mdb"));
    store::schema::createDataFile(data);
    // Space some other program took, and gives back later.
    writeBytes(disk.path(QStringLiteral("filler")), QByteArray(64 * 1024, 'x'));
    auto db = open(data);
    QStringList stored;
    int code = SQLITE_OK;
    int i = 0;
    for (; i < 100000 && code == SQLITE_OK; ++i) {
        try {
            store::memo::insert(*db, message(i));
            stored << message(i).memo;
        } catch (const store::Error& e) {
            code = e.primaryCode();
        }
    }
    ASSERT_EQ(code, SQLITE_FULL) << "after " << stored.size() << " messages";
    EXPECT_GT(stored.size(), 10);
    EXPECT_EQ(db->openStatementCount(), 0);
    // The same connection goes on: reads work, the send still fails, nothing half-stored.
    for (const Operation& op : readOperations()) {
        EXPECT_EQ(failure(op, *db), SQLITE_OK) << op.name;
    }
    EXPECT_THROW(store::memo::insert(*db, message(i)), store::Error);
    EXPECT_EQ(memos(data), stored);
    EXPECT_EQ(quickCheck(data), QStringLiteral("ok"));
    EXPECT_FALSE(QFileInfo::exists(journalPath(data)));

    ASSERT_TRUE(QFile::remove(disk.path(QStringLiteral("filler"))));
    store::memo::insert(*db, message(i));
    stored << message(i).memo;
    EXPECT_EQ(memos(data), stored);
    std::cout << "[ figures  ] disk full (tmpfs 256 KiB): " << stored.size() - 1
              << " messages stored before the disk filled; the failed send left them intact"
              << std::endl;
}

TEST(DiskFull, AWorkstationThatCannotGrowTheFileFailsItsSendsAndLosesNothing) {
    Office office;
    office.makeDataFile();
    const QString data = office.dataPath();
    for (int i = 0; i < 20; ++i) {
        office.addMessage(QStringLiteral("受信者"), QStringLiteral("佐藤"), QStringLiteral("鈴木"));
    }
    const QStringList before = memos(data);
    const QString acked = office.path(QStringLiteral("acked.txt"));
    ChildSetup limited;
    limited.fileSizeLimit = QFileInfo(data).size() + 24 * 1024;
    const DriverReport r =
        runDriver({"--file", data, "--name", "受信者", "--mix", "send=6,received=1,poll=1",
                   "--count", "400", "--seed", "3", "--acked", acked},
                  limited);
    ASSERT_TRUE(r.exitedNormally) << r.text();
    EXPECT_EQ(r.exitCode, 1) << r.text();
    EXPECT_GT(r.failureCount("send", "insert"), 0) << r.text();
    for (const FailureLine& f : r.failures) {
        // A short write is a full disk; a refused write past the limit an I/O error.
        EXPECT_TRUE((f.code & 0xff) == SQLITE_FULL || (f.code & 0xff) == SQLITE_IOERR) << r.text();
        EXPECT_NE(f.stage, QStringLiteral("refresh")) << r.text();
    }
    EXPECT_LE(QFileInfo(data).size(), *limited.fileSizeLimit);

    // Without the limit: earlier rows intact, every acknowledged send there once, nothing else.
    EXPECT_EQ(quickCheck(data), QStringLiteral("ok"));
    EXPECT_EQ(memos(data).mid(0, before.size()), before);
    const QMultiMap<QString, qint64> rows = tokenRows(data);
    const QStringList acks = readLines(acked);
    EXPECT_EQ(acks.size(), r.ops.value("send").count - r.failureCount("send", "insert"));
    for (const QString& token : acks) {
        EXPECT_EQ(rows.count(token), 1) << token.toStdString();
    }
    EXPECT_EQ(rows.size(), before.size() + acks.size());
    store::memo::insert(*open(data), message(1));
    std::cout << "[ figures  ] file-size limit: " << acks.size() << " sends stored, "
              << r.failureCount("send", "insert") << " failed cleanly, "
              << r.failureCount() - r.failureCount("send", "insert")
              << " other writes (mark read) failed; lost 0" << std::endl;
}

// ---------------------------------------------------------------------------------------------
// A file or folder that cannot be written

TEST(ReadOnly, AFileTheUserMayNotWriteOpensForReadingAndRefusesEveryWrite) {
    Office office;
    office.makeDataFile();
    const QString data = office.dataPath();
    for (int i = 0; i < 3; ++i) {
        office.addMessage(QStringLiteral("受信者"), QStringLiteral("佐藤"),
                          QStringLiteral("受信者"));
    }
    ChildSetup setup;
    if (runningAsRoot()) {
        // Root writes whatever the permissions say: the workstation runs as nobody, who may
        // read the folder and the file but write neither.
        setup.asNobody = true;
        QFile::setPermissions(QFileInfo(data).path(), QFile::ReadOwner | QFile::WriteOwner |
                                                          QFile::ExeOwner | QFile::ReadOther |
                                                          QFile::ExeOther);
    } else {
        QFile::setPermissions(data, QFile::ReadOwner);
    }
    const QByteArray hash = hashOf(data);
    const DriverReport r =
        runDriver({"--file", data, "--name", "受信者", "--mix", "send=1,received=1,sent=1,poll=1",
                   "--count", "12", "--seed", "5"},
                  setup);
    ASSERT_TRUE(r.exitedNormally) << r.text();
    ASSERT_NE(r.exitCode, 125) << "could not become nobody";
    EXPECT_EQ(r.exitCode, 1) << r.text();
    EXPECT_GT(r.ops.value("send").count, 0) << r.text();
    EXPECT_EQ(r.failureCount("send", "insert"), r.ops.value("send").count) << r.text();
    EXPECT_EQ(r.failureCount("received", "list"), 0) << r.text();
    EXPECT_EQ(r.failureCount("sent"), 0) << r.text();
    EXPECT_EQ(r.failureCount("poll"), 0) << r.text();
    for (const FailureLine& f : r.failures) {
        EXPECT_EQ(f.code & 0xff, SQLITE_READONLY) << r.text();
    }
    EXPECT_EQ(hashOf(data), hash);
    EXPECT_FALSE(QFileInfo::exists(journalPath(data)));
}

// Each cause of a refusal has its own kind and words, so that the log names the real cause: a
// missing file, a folder or a file without permission, and the other of the program's files.
// The workstation runs as nobody where the tests run as root, whom permissions do not stop.
struct Refusal {
    const char* name;
    // Prepares the office's data file (in its own folder) for the case.
    std::function<void(Office&)> prepare;
    const char* stage;  // where the workstation fails: open, or the send's insert
    store::Error::Kind kind;
    const char* words;  // in the failure's text
};

class Refusals : public testing::TestWithParam<Refusal> {};

const QFileDevice::Permissions kOwnerAll = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
const QFileDevice::Permissions kOthersRead = QFile::ReadOther | QFile::ExeOther;

TEST_P(Refusals, NameTheirOwnCause) {
    const Refusal& c = GetParam();
    Office office;
    office.makeDataFile();
    const QString folder = QFileInfo(office.dataPath()).path();
    QFile::setPermissions(folder, kOwnerAll | kOthersRead);
    c.prepare(office);
    ChildSetup setup;
    setup.asNobody = runningAsRoot();
    const DriverReport r = runDriver(
        {"--file", office.dataPath(), "--name", "受信者", "--mix", "send=1", "--count", "1"},
        setup);
    QFile::setPermissions(folder, kOwnerAll);
    QFile::setPermissions(office.dataPath(), kOwnerAll);
    ASSERT_NE(r.exitCode, 125) << "could not become nobody";
    ASSERT_EQ(r.failures.size(), 1) << r.text();
    const FailureLine& f = r.failures.first();
    EXPECT_EQ(f.stage, QString::fromUtf8(c.stage)) << r.text();
    EXPECT_EQ(f.kind, store::kindName(c.kind)) << r.text();
    EXPECT_TRUE(f.text.contains(QString::fromUtf8(c.words))) << r.text();
}

INSTANTIATE_TEST_SUITE_P(
    Causes, Refusals,
    testing::Values(
        Refusal{"MissingFile", [](Office& o) { QFile::remove(o.dataPath()); }, "open",
                store::Error::Kind::Missing, "見つかりません"},
        Refusal{"FolderWithoutAccess",
                [](Office& o) {
                    QFile::setPermissions(QFileInfo(o.dataPath()).path(),
                                          runningAsRoot() ? kOwnerAll : QFile::ReadOwner);
                },
                "open", store::Error::Kind::NoPermission, "フォルダに入る権限がありません"},
        Refusal{"FileWithoutAccess",
                [](Office& o) {
                    QFile::setPermissions(o.dataPath(),
                                          runningAsRoot() ? kOwnerAll : QFile::WriteOwner);
                },
                "open", store::Error::Kind::NoPermission, "読む権限がありません"},
        Refusal{"ReadOnlyFile",
                [](Office& o) {
                    QFile::setPermissions(o.dataPath(), QFile::ReadOwner | QFile::ReadOther);
                },
                "insert", store::Error::Kind::ReadOnly, "読み取り専用"},
        Refusal{"FolderWithoutWriting",
                [](Office& o) {
                    const QString folder = QFileInfo(o.dataPath()).path();
                    QFile::setPermissions(o.dataPath(),
                                          kOwnerAll | QFile::ReadOther | QFile::WriteOther);
                    QFile::setPermissions(folder, runningAsRoot()
                                                      ? kOwnerAll | kOthersRead
                                                      : QFile::ReadOwner | QFile::ExeOwner);
                },
                "insert", store::Error::Kind::NoPermission, "フォルダにファイルを作る権限"},
        Refusal{"SettingsFileGivenAsTheDataFile",
                [](Office& o) {
                    o.makeSettings(QStringLiteral("受信者"), o.dataPath());
                    QFile::remove(o.dataPath());
                    QFile::copy(o.iniPath(), o.dataPath());
                },
                "open", store::Error::Kind::NotADataFile, "設定ファイルです"}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST(ReadOnly, AFileMadeUnwritableWhileOpenRefusesWritesAndLosesNothing) {
    Office office;
    office.makeDataFile();
    const QString data = office.dataPath();
    auto db = open(data, 300);
    for (int i = 0; i < 5; ++i) {
        store::memo::insert(*db, message(i));
    }
    const QStringList before = memos(data);
    {
        FileAttribute frozen(data, Attribute::Immutable);
        if (!frozen.set()) {
            GTEST_SKIP() << frozen.why().toStdString()
                         << "; a plain chmod does not stop writes through a handle opened before";
        }
        for (const Operation& op : writeOperations()) {
            EXPECT_THROW(op.run(*db), store::Error) << op.name;
            EXPECT_EQ(db->openStatementCount(), 0);
        }
        // The engine could not undo the refused write in the file, so its journal waits
        // beside it; until the file can be written again every workstation's read fails
        // too, with an error, rather than read a file that might be half written.
        EXPECT_TRUE(QFileInfo::exists(journalPath(data)));
        for (const Operation& op : readOperations()) {
            EXPECT_THROW(op.run(*db), store::Error) << op.name;
        }
        EXPECT_THROW(open(data, 300), store::Error);
    }
    // Writable again: the next access rolls the journal back; nothing was lost or half done.
    for (const Operation& op : allOperations()) {
        EXPECT_EQ(failure(op, *db), SQLITE_OK) << op.name;
    }
    EXPECT_FALSE(QFileInfo::exists(journalPath(data)));
    EXPECT_EQ(quickCheck(data), QStringLiteral("ok"));
    QStringList expected = before.mid(1);  // the delete of ＮＯ 1 above
    expected << message(999).memo;
    EXPECT_EQ(memos(data), expected);
}

TEST(ReadOnly, AFolderWhereTheJournalCannotBeMadeRefusesWritesWhileReadsGoOn) {
    Office office;
    office.makeDataFile();
    const QString data = office.dataPath();
    const QString folder = QFileInfo(data).path();
    auto db = open(data, 300);
    store::memo::insert(*db, message(1));
    const QByteArray hash = hashOf(data);
    {
        std::unique_ptr<FileAttribute> frozen;
        if (runningAsRoot()) {
            frozen = std::make_unique<FileAttribute>(folder, Attribute::Immutable);
            if (!frozen->set()) {
                GTEST_SKIP() << frozen->why().toStdString()
                             << "; root creates files in any folder otherwise";
            }
        } else {
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        }
        for (const Operation& op : writeOperations()) {
            // Whether the permissions or the attribute refuse, the failure names the folder
            // that refuses to hold the journal.
            EXPECT_EQ(failure(op, *db), SQLITE_PERM) << op.name;
        }
        for (const Operation& op : readOperations()) {
            EXPECT_EQ(failure(op, *db), SQLITE_OK) << op.name;
        }
        EXPECT_EQ(hashOf(data), hash);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    for (const Operation& op : allOperations()) {
        EXPECT_EQ(failure(op, *db), SQLITE_OK) << op.name;
    }
    EXPECT_EQ(quickCheck(data), QStringLiteral("ok"));
}

TEST(ReadOnly, AFolderWhereTheJournalCannotBeRemovedFailsTheSendAndDoesNotKeepIt) {
    Office office;
    office.makeDataFile();
    const QString data = office.dataPath();
    auto db = open(data, 300);
    store::memo::insert(*db, message(1));
    {
        // Files may be made in the folder but not removed: a write makes its journal, but
        // cannot end its transaction by removing it.
        FileAttribute noRemoving(QFileInfo(data).path(), Attribute::AppendOnly);
        if (!noRemoving.set()) {
            GTEST_SKIP() << noRemoving.why().toStdString();
        }
        EXPECT_EQ(failure(writeOperations()[0], *db), SQLITE_IOERR);
        EXPECT_EQ(journalState(data), JournalState::Hot);
        // Until the journal can go, nobody reads a file that it must still roll back.
        for (const Operation& op : readOperations()) {
            EXPECT_EQ(failure(op, *db), SQLITE_IOERR) << op.name;
        }
    }
    // The failure was reported, and the message is indeed not kept: the next access rolls
    // the unfinished transaction back.
    EXPECT_EQ(memos(data), QStringList{message(1).memo});
    EXPECT_EQ(journalState(data), JournalState::None);
    EXPECT_EQ(quickCheck(data), QStringLiteral("ok"));
    for (const Operation& op : allOperations()) {
        EXPECT_EQ(failure(op, *db), SQLITE_OK) << op.name;
    }
}

// ---------------------------------------------------------------------------------------------
// The file removed, moved or replaced while the program has it open

TEST(FileGone, AfterTheFileIsRemovedEveryOperationFailsAndNoFileAppearsInItsPlace) {
    Office office;
    office.makeDataFile();
    office.addMessage(QStringLiteral("受信者"), QStringLiteral("佐藤"), QStringLiteral("送信者"));
    auto state = office.startedState(QStringLiteral("受信者"));
    const QString data = office.dataPath();
    ASSERT_TRUE(QFile::remove(data));
    for (const Operation& op : allOperations()) {
        EXPECT_EQ(failure(op, *state->Db_Data), SQLITE_CANTOPEN) << op.name;
        EXPECT_FALSE(QFileInfo::exists(data)) << op.name;
        EXPECT_FALSE(QFileInfo::exists(journalPath(data))) << op.name;
        EXPECT_EQ(state->Db_Data->openStatementCount(), 0);
    }
    // The program goes on: its settings file still works.
    EXPECT_NO_THROW(app::saveSettings(*state, QStringLiteral("受信者"), data));
    EXPECT_EQ(QDir(QFileInfo(data).path()).entryList(QDir::Files),
              QStringList{QStringLiteral("DULVANE.INI")});
}

TEST(FileGone, AWorkstationWhoseFileIsRemovedWhileItRunsReportsFailuresAndCreatesNothing) {
    Office office;
    office.makeDataFile();
    const QString data = office.dataPath();
    Driver w({"--file", data, "--name", "受信者", "--mix",
              "send=3,received=1,sent=1,delete=1,poll=2", "--seconds", "2", "--think-ms", "2"});
    ASSERT_TRUE(w.waitReady()) << w.finish().text();
    QThread::msleep(300);
    ASSERT_TRUE(QFile::remove(data));
    const DriverReport r = w.finish();
    ASSERT_TRUE(r.exitedNormally) << r.text();
    EXPECT_EQ(r.exitCode, 1) << r.text();
    EXPECT_GT(r.failureCount(), 0) << r.text();
    EXPECT_EQ(r.failureCount("", "statements"), 0) << r.text();
    EXPECT_FALSE(QFileInfo::exists(data));
    EXPECT_FALSE(QFileInfo::exists(journalPath(data)));
}

TEST(FileGone, AFileReplacedWhileOpenIsFollowedAndTheOldOneIsNeverWrittenAgain) {
    Office office;
    office.makeDataFile();
    const QString data = office.dataPath();
    auto db = open(data, 300);
    store::memo::insert(*db, message(1));
    // Another data file, with its own message, put in the place of the open one.
    const QString replacement = office.path(QStringLiteral("other.mdb"));
    store::schema::createDataFile(replacement);
    store::memo::insert(*open(replacement), message(2));
    const QString moved = office.path(QStringLiteral("moved.mdb"));
    ASSERT_TRUE(QFile::rename(data, moved));
    const QByteArray movedHash = hashOf(moved);
    ASSERT_TRUE(QFile::rename(replacement, data));

    for (const Operation& op : allOperations()) {
        EXPECT_EQ(failure(op, *db), SQLITE_OK) << op.name;
    }
    // Every write went to the file now at the path (the delete removed its ＮＯ 1); the file
    // moved away is as it was.
    EXPECT_EQ(hashOf(moved), movedHash);
    EXPECT_EQ(memos(data), QStringList{message(999).memo});
    EXPECT_EQ(memos(moved), QStringList{message(1).memo});
    EXPECT_EQ(quickCheck(data), QStringLiteral("ok"));
}

// ---------------------------------------------------------------------------------------------
// A damaged file at start-up

namespace {

struct Damage {
    std::string name;
    QByteArray bytes;
};

std::vector<Damage> damagedFiles(const QByteArray& good) {
    std::vector<Damage> out;
    out.push_back({"zero length", {}});
    out.push_back({"one byte", good.left(1)});
    out.push_back({"the header only", good.left(100)});
    out.push_back({"text", "telephone messages, but not a database\r\n"});
    out.push_back({"first page only", good.left(4096)});
    out.push_back({"cut in the middle of a page", good.left(good.size() / 2 + 123)});
    QByteArray header = good;
    std::fill(header.begin(), header.begin() + 16, '\0');
    out.push_back({"magic text zeroed", header});
    QByteArray schema = good;
    for (int i = 100; i < 4096; ++i) {
        schema[i] = char((i * 7919) & 0xff);
    }
    out.push_back({"schema page overwritten", schema});
    QByteArray walFlagged = schema;
    walFlagged[18] = 2;
    walFlagged[19] = 2;
    out.push_back({"schema overwritten, marked for WAL", walFlagged});
    QByteArray bigPageCount = good;
    bigPageCount[28] = char(0x7f);
    out.push_back({"page count in the header too large", bigPageCount});
    std::mt19937 random(42);
    for (int k = 0; k < 40; ++k) {
        QByteArray bytes = good;
        const int hits = std::uniform_int_distribution<int>(1, 12)(random);
        for (int h = 0; h < hits; ++h) {
            const int at = std::uniform_int_distribution<int>(0, int(bytes.size()) - 1)(random);
            const int run = std::uniform_int_distribution<int>(1, 64)(random);
            for (int b = at; b < std::min<int>(int(bytes.size()), at + run); ++b) {
                bytes[b] = char(std::uniform_int_distribution<int>(0, 255)(random));
            }
        }
        out.push_back({"random damage " + std::to_string(k), bytes});
    }
    return out;
}

}  // namespace

TEST(DamagedFile, StartUpFailsOrReadsWithAnErrorAndNeverChangesOrRemovesTheFile) {
    Office office;
    office.makeDataFile();
    for (int i = 0; i < 60; ++i) {
        office.addMessage(QStringLiteral("受信者%1").arg(i % 3), QString(80, u'佐'),
                          QStringLiteral("送信者"), QString(100, u'伝'));
    }
    const QByteArray good = fileBytes(office.dataPath());
    ASSERT_GT(good.size(), 4 * 4096);
    office.makeSettings(QStringLiteral("受信者"), office.path(QStringLiteral("damaged.mdb")));
    int refused = 0;
    int opened = 0;
    int readFailures = 0;
    for (const Damage& d : damagedFiles(good)) {
        SCOPED_TRACE(d.name);
        const QString path = office.path(QStringLiteral("damaged.mdb"));
        writeBytes(path, d.bytes);
        const QByteArray hash = hashOf(path);
        // Start-up: the settings, then the data file, then the reset's name lists.
        Module1 state;
        state.Ws_Main = store::Workspace{std::chrono::milliseconds(300)};
        state.iniPath = office.iniPath();
        app::loadSettings(state);
        try {
            app::openDataFile(state);
            ++opened;
        } catch (const store::Error&) {
            ++refused;
            EXPECT_FALSE(state.Db_Data);
        }
        if (state.Db_Data) {
            for (const Operation& op : readOperations()) {
                readFailures += failure(op, *state.Db_Data) != SQLITE_OK;
                EXPECT_EQ(state.Db_Data->openStatementCount(), 0);
            }
        }
        state.Db_Data.reset();
        EXPECT_TRUE(QFileInfo::exists(path));
        EXPECT_EQ(hashOf(path), hash);
        for (const char* suffix : {"-journal", "-wal", "-shm"}) {
            EXPECT_FALSE(QFileInfo::exists(path + QLatin1String(suffix))) << suffix;
        }
        QFile::remove(path);
    }
    EXPECT_GT(refused, 0);
    std::cout << "[ figures  ] damaged files: " << refused + opened << " tried, " << refused
              << " refused at open, " << opened << " opened (" << readFailures
              << " reads then failed with an error); none changed or removed" << std::endl;
}

// ---------------------------------------------------------------------------------------------
// The failure log itself

TEST(FailureLog, KeepsToItsSizeWithoutLosingTheNewestLinesAndNeverFails) {
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("state/dulvane.log"));
    const store::Error busy =
        store::file::engineError(SQLITE_BUSY, QStringLiteral("database is locked"));
    for (int i = 0; i < 60; ++i) {
        app::logFailure(log, QStringLiteral("send"), QStringLiteral("/share/%1.mdb").arg(i), busy,
                        1024);
    }
    EXPECT_LT(QFileInfo(log).size(), 1024 + 100);
    EXPECT_FALSE(QFileInfo::exists(log + QStringLiteral(".2")));
    // The previous file and the current one hold the newest failures, in order, without a gap.
    const QStringList both = readLines(log + QStringLiteral(".1")) + readLines(log);
    ASSERT_GT(both.size(), readLines(log).size());
    for (qsizetype k = 0; k < both.size(); ++k) {
        EXPECT_EQ(both[k].section(u'\t', 2, 2),
                  QStringLiteral("/share/%1.mdb").arg(60 - both.size() + k));
    }
    // A line break or tab in a field cannot split the line; a location with a password is
    // masked; a log whose folder is a file is quietly not written.
    app::logFailure(log, QStringLiteral("start-up open"),
                    QStringLiteral("postgresql://office:s3cret@db.example/dulvane"),
                    std::runtime_error("one\ntwo\tthree"));
    EXPECT_EQ(readLines(log).last().section(u'\t', 2),
              QStringLiteral("postgresql://office:***@db.example/dulvane\t-\tone two three"));
    EXPECT_NO_THROW(
        app::logFailure(log + QStringLiteral("/x.log"), QStringLiteral("send"), {}, busy));
}

TEST(FailureLog, ALocationWithAPasswordIsShownMasked) {
    const std::pair<QString, QString> cases[] = {
        {"postgres://office:p@ss:w0rd@db.example:5432/dulvane?sslmode=require",
         "postgres://office:***@db.example:5432/dulvane?sslmode=require"},
        {"postgres://db.example/dulvane?user=office&password=s3cret&sslmode=require",
         "postgres://db.example/dulvane?user=office&password=***&sslmode=require"},
        {"postgres://office@db.example/dulvane", "postgres://office@db.example/dulvane"},
        {"/srv/share/user:name@host/dulvane.mdb", "/srv/share/user:name@host/dulvane.mdb"},
    };
    for (const auto& [location, shown] : cases) {
        EXPECT_EQ(store::maskedLocation(location), shown) << location.toStdString();
    }
}
