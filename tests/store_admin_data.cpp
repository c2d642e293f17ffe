// dulvane-admin's work on an office's whole data (export, import, backup, purge, summary,
// copy), run as a process on real files and on the test server.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringEncoder>

#include "store/memo_table.h"
#include "store/version.h"
#include "support/engines.h"
#include "support/files.h"

using testing_support::DataStore;
using testing_support::Engine;
using testing_support::Office;

namespace {

struct AdminRun {
    int code;
    QString out;
    QString err;
};

// The environment a run gets: the tests' own, in the locale lang (English for "C").
QProcessEnvironment inLocale(const QString& lang,
                             QProcessEnvironment env = QProcessEnvironment::systemEnvironment()) {
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_MESSAGES"));
    env.insert(QStringLiteral("LANG"), lang);
    return env;
}

AdminRun admin(const QStringList& args,
               const QProcessEnvironment& env = inLocale(QStringLiteral("C"))) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ADMIN_PATH), args);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::NewOnly));
    f.write(bytes);
}

// The number the next message added to the data gets.
qint64 nextNumber(const QString& location) {
    auto db = store::Workspace{}.openDatabase(location, store::memo::tableName(),
                                              store::memo::requiredColumns());
    store::memo::insert(*db, {"後から", "相手", "受人", "メモ", false, {}, "2026/12/07"});
    store::memo::Listing listed = store::memo::receivedList(*db, QStringLiteral("後から"));
    return store::memo::highestNumber(listed);
}

// The messages at a location (a data file or a server's URI) as Office::rows() shows them.
QStringList rowsAt(const QString& location) {
    Office back;
    back.makeDataFile();
    EXPECT_EQ(admin({"copy", location, back.dataPath()}).code, 0);
    return back.rows();
}

// The commands run on the engine of the parameter: on an office's data file itself, or on a
// fresh database of the test server that copy filled from it.
template <class Param>
class OnEngine : public testing::TestWithParam<Param> {
protected:
    Engine engine() const {
        if constexpr (std::is_same_v<Param, Engine>) {
            return this->GetParam();
        } else {
            return std::get<0>(this->GetParam());
        }
    }
    void SetUp() override {
        if (engine() == Engine::Server && testing_support::serverMissing()) {
            GTEST_SKIP() << *testing_support::serverMissing();
        }
    }
    QString place(const Office& office) {
        if (engine() == Engine::File) {
            return office.dataPath();
        }
        server_.emplace(Engine::Server);
        EXPECT_EQ(admin({"copy", office.dataPath(), server_->location()}).code, 0);
        return server_->location();
    }

private:
    std::optional<DataStore> server_;
};

const auto kEngines = testing::Values(Engine::File, Engine::Server);

std::string nameOf(const testing::TestParamInfo<Engine>& info) {
    return testing_support::engineName(info.param);
}

using Row = std::array<std::optional<QString>, 8>;  // 宛名 .. 既読; nullopt for a Null

void addRow(const Office& office, const Row& r) {
    store::Params params;
    for (const auto& v : r) {
        params.push_back(v ? store::Param(*v) : store::Param(nullptr));
    }
    office.openFile()->execute(
        QStringLiteral("INSERT INTO MEMO_T (宛名,相手,受人,メモ,内外線,電話,受付日時,既読) "
                       "VALUES (?,?,?,?,?,?,?,?)"),
        params);
}

const std::optional<QString> kNull;

// Texts every encoding holds: quotes, separators and line ends inside values, Nulls next to
// empty texts, Windows additions to Shift_JIS, half-width kana.
const std::vector<Row> kAwkward = {
    {"山田", "\"鈴木\", 社長", "受", "一行目\r\n二行目\n三行目\r四", "外線", "", "2026/12/01 09:30",
     kNull},
    {"O'Neil", "a,b", " 空白 ", "\"\"", kNull, kNull, "", ""},
    {"①髙橋", "ｱｲｳｴｵ", "～－", ",", "内線", "-", kNull, "2026/12/02"},
};
// Texts only UTF-8 keeps exactly.
const std::vector<Row> kUtf8Only = {
    {"é😀",
     "\xEF\xBB\xBF"
     "bom",
     "が\u0301", "\u2028\u200D👩‍💻", "〜", "−¥", "2026/12/03 07:00", kNull},
};

class ExportImport : public OnEngine<std::tuple<Engine, const char*>> {};

TEST_P(ExportImport, ReproducesEveryMessageExactly) {
    const QString encoding = QString::fromLatin1(std::get<1>(GetParam()));
    const bool utf8 = encoding == QLatin1String("utf-8");
    Office source;
    ASSERT_EQ(admin({"generate", source.dataPath(), "200"}).code, 0);
    for (const Row& r : kAwkward) {
        addRow(source, r);
    }
    if (utf8) {
        addRow(source, kUtf8Only[0]);
    }
    store::memo::remove(*source.openData(), 5);  // a gap the numbers must keep
    {
        // The marks travel with their messages.
        auto marks = source.openData();
        marks->setAdded(3, store::memo::Added::Urgent, store::urgentText());
        marks->setAdded(7, store::memo::Added::HandledAt, QStringLiteral("2026/12/02 10:00"));
    }
    const QString at = place(source);
    const QString csv = source.path("out.csv");
    const AdminRun exported = admin({"export", at, csv, "--encoding", encoding});
    ASSERT_EQ(exported.code, 0) << exported.err.toStdString();

    const QByteArray bytes = contents(csv);
    if (engine() == Engine::Server) {
        // The same messages make the same file on either engine.
        const QString fromFile = source.path("file.csv");
        ASSERT_EQ(admin({"export", source.dataPath(), fromFile, "--encoding", encoding}).code, 0);
        EXPECT_EQ(bytes, contents(fromFile));
    }
    const QByteArray header = utf8 ? "\xEF\xBB\xBF\xEF\xBC\xAE\xEF\xBC\xAF," : "\x82\x6D\x82\x6E,";
    EXPECT_TRUE(bytes.startsWith(header));
    // Each message on a line of its own after CRLF, its number quoted.
    EXPECT_EQ(bytes.count("\r\n\""), source.rowCount());
    EXPECT_TRUE(bytes.endsWith("\r\n"));

    const DataStore kept(engine());
    ASSERT_EQ(
        admin({"import", kept.location(), csv, "--encoding", encoding, "--keep-numbers"}).code, 0);
    EXPECT_EQ(rowsAt(kept.location()), source.rows());
    // Numbering goes on after the highest number kept.
    EXPECT_EQ(nextNumber(kept.location()),
              source.rows().last().section(u'|', 0, 0).toLongLong() + 1);

    const DataStore renumbered(engine());
    ASSERT_EQ(admin({"import", renumbered.location(), csv, "--encoding", encoding}).code, 0);
    const QStringList again = rowsAt(renumbered.location());
    ASSERT_EQ(again.size(), source.rows().size());
    for (qsizetype i = 0; i < again.size(); ++i) {
        EXPECT_TRUE(again[i].startsWith(QString::number(i + 1) + u'|'));
        EXPECT_EQ(again[i].section(u'|', 1), source.rows()[i].section(u'|', 1));
    }
}

INSTANTIATE_TEST_SUITE_P(Encodings, ExportImport,
                         testing::Combine(kEngines, testing::Values("utf-8", "shift_jis")),
                         [](const auto& info) {
                             return testing_support::engineName(std::get<0>(info.param)) +
                                    (std::get<1>(info.param)[0] == 'u' ? "Utf8" : "ShiftJis");
                         });

class AdminImport : public OnEngine<Engine> {};
INSTANTIATE_TEST_SUITE_P(Engines, AdminImport, kEngines, nameOf);

TEST_P(AdminImport, TakesTheOldSystemsExport) {
    const DataStore data(engine());
    Office office;
    // mdb-export's form: LF ends, bare names and numbers, empty Nulls, month-first times.
    writeFile(office.path("old.csv"),
              "メモ,ＮＯ,宛名,相手,受人,既読,受付日時,電話\n"
              "\"折り返し \"\"至急\"\"\",12,\"山田\",\"鈴木\",\"佐藤\",12/26/02 00:00:00,"
              "12/25/02 12:25:00,\n"
              "\"二行\n目\",40,\"山田\",\"x\",\"y\",,1/5/99 8:05:00,\"\"\n");
    ASSERT_EQ(admin({"import", data.location(), office.path("old.csv"), "--keep-numbers"}).code, 0);
    EXPECT_EQ(rowsAt(data.location()),
              QStringList(
                  {"12|山田|鈴木|佐藤|折り返し \"至急\"|<null>|<null>|2002/12/25 12:25|2002/12/26",
                   "40|山田|x|y|二行\n目|<null>||1999/01/05 08:05|<null>"}));
}

// 受付日時,既読 as spreadsheets, mdb-export and ISO 8601 write them (zones read in Tokyo), and
// as they are stored; nullptr: the row is refused.
const std::pair<const char*, const char*> kDateForms[] = {
    {"2019/2/21 17:54,2019/2/22", "2019/02/21 17:54|2019/02/22"},
    {"2019/02/21 17:54:00,2019-02-22 9:05", "2019/02/21 17:54|2019/02/22"},
    {"2019-02-21 17:54,", "2019/02/21 17:54|<null>"},
    {"2019/2/21,\"\"", "2019/02/21 00:00|"},
    {"2019-02-21T17:54:00,12/26/02 00:00:00", "2019/02/21 17:54|2002/12/26"},
    {"12/25/02 12:25:00,1/5/1999", "2002/12/25 12:25|1999/01/05"},
    {"2019-02-21T08:54:59.9Z,2019-02-22T23:30:00Z", "2019/02/21 17:54|2019/02/23"},
    {"2019-02-21T17:54+09:00,", "2019/02/21 17:54|<null>"},
    {"\"\",", "|<null>"},
    {"2019/2/30,", nullptr},
    {"2019/2/21 25:00,", nullptr},
    {"26/12/07 21:59,", nullptr},  // as lists show it
    {"昨日,", nullptr},
    {"2019/2/21,2019/13/01", nullptr},
};

TEST_P(AdminImport, StoresEveryDateFormOneWayAndRefusesOthersByLine) {
    const DataStore data(engine());
    Office office;
    QProcessEnvironment tokyo = inLocale(QStringLiteral("C"));
    tokyo.insert(QStringLiteral("TZ"), QStringLiteral("Asia/Tokyo"));
    // A spreadsheet's Shift_JIS file with CRLF ends, first of every form, then of the good ones.
    QStringList stored;
    for (const bool all : {true, false}) {
        QString text = QStringLiteral("宛名,相手,受人,メモ,受付日時,既読\r\n");
        stored.clear();
        for (const auto& [written, kept] : kDateForms) {
            if (all || kept) {
                text += QStringLiteral("山田,鈴木,佐藤,折り返し,%1\r\n")
                            .arg(QString::fromUtf8(written));
                stored << QString::fromUtf8(kept);
            }
        }
        const QString csv = office.path(all ? "all.csv" : "good.csv");
        writeFile(csv, QStringEncoder("Shift_JIS").encode(text));
        const AdminRun run =
            admin({"import", data.location(), csv, "--encoding", "shift_jis"}, tokyo);
        ASSERT_EQ(run.code, all ? 1 : 0) << run.err.toStdString();
        for (qsizetype i = 0; all && i < stored.size(); ++i) {
            EXPECT_EQ(run.err.contains(QStringLiteral(" line %1: ").arg(i + 2)), stored[i].isNull())
                << i + 2;
        }
    }
    QStringList rows = rowsAt(data.location());
    for (QString& row : rows) {
        row = row.section(u'|', 7);
    }
    EXPECT_EQ(rows, stored);
}

TEST_P(AdminImport, ShiftJisIsWindowsCodePage932BothWays) {
    Office office;
    office.makeDataFile();
    office.addMessage("山田", "〜−‖¢£¬—¦", "①㈱髙");
    const QString csv = office.path("out.csv");
    ASSERT_EQ(admin({"export", place(office), csv, "--encoding", "cp932"}).code, 0);
    EXPECT_TRUE(
        contents(csv).contains("\"\x81\x60\x81\x7C\x81\x61\x81\x91\x81\x92\x81\xCA\x81\x5C"
                               "\xFA\x55\",\"\x87\x40\x87\x8A\xFB\xFC\""));
    // Read back as Windows reads the bytes.
    const DataStore back(engine());
    ASSERT_EQ(admin({"import", back.location(), csv, "--encoding", "windows-31j"}).code, 0);
    EXPECT_EQ(rowsAt(back.location()).value(0).section(u'|', 2, 3),
              QStringLiteral("～－∥￠￡￢―￤|①㈱髙"));
}

TEST_P(AdminImport, ReportsEveryBadRowByLineAndWritesNothing) {
    Office office;
    office.makeDataFile();
    office.addMessage("a", "b", "c");  // ＮＯ 1
    office.addMessage("a", "b", "c");  // ＮＯ 2
    // ＮＯ 3 handed out and deleted: never given to another message.
    store::memo::remove(*office.openData(), office.addMessage("a", "b", "c"));
    writeFile(office.path("bad.csv"),
              "ＮＯ,宛名,相手,受人,メモ\r\n"
              "3,a,b,c,d\r\n"                    // 2: number handed out before
              "2,a,b,c\r\n"                      // 3: a value short
              "3,a,,c,d\r\n"                     // 4: no 相手
              "4,\"a\"x,b,c,d\r\n"               // 5: text after a quote
              "x,a,b,c,d\r\n"                    // 6: bad number
              "7,a,b,c,d\r\n"                    // 7: good
              "7,a,b,c,d\r\n"                    // 8: number twice
              "9,\"a,b,c,d\r\n10,a,b,c,d\r\n");  // 9: quote never closed
    const QString at = place(office);
    const AdminRun run = admin({"import", at, office.path("bad.csv"), "--keep-numbers"});
    EXPECT_EQ(run.code, 1);
    for (int line : {2, 3, 4, 5, 6, 8, 9}) {
        EXPECT_TRUE(run.err.contains(QStringLiteral("line %1:").arg(line))) << line;
    }
    EXPECT_FALSE(run.err.contains(QStringLiteral("line 7:")));
    EXPECT_EQ(rowsAt(at).size(), 2);
}

class AdminRefusals : public OnEngine<Engine> {};
INSTANTIATE_TEST_SUITE_P(Engines, AdminRefusals, kEngines, nameOf);

TEST_P(AdminRefusals, KeepEveryFileAsItWas) {
    Office office;
    office.makeDataFile();
    office.addMessage("山田", "😀", "c");
    const QString at = place(office);
    const QString taken = office.path("taken");
    writeFile(taken, "keep");
    const QString missing = office.path("missing.mdb");
    const QString fresh = office.path("fresh");
    struct Case {
        QStringList args;
        int code;
        const char* says;
    };
    const std::vector<Case> cases = {
        {{"export", at, taken}, 1, "never overwritten"},
        {{"backup", office.dataPath(), taken}, 1, "never overwritten"},
        {{"export", at, fresh, "--encoding", "shift_jis"}, 1, "ＮＯ 1, 相手: 😀 (U+1F600)"},
        {{"export", at, fresh, "--encoding", "latin1"}, 2, "unknown encoding"},
        {{"export", missing, fresh}, 1, "missing.mdb"},
        {{"backup", missing, fresh}, 1, "missing.mdb"},
        {{"import", missing, taken}, 1, "missing.mdb"},
        {{"summary", missing}, 1, "missing.mdb"},
        {{"purge", at, "--before", "2026/02/30", "--yes"}, 2, "not a date"},
        {{"purge", at, "--before", "2026-13-01", "--yes"}, 2, "not a date"},
        {{"purge", at, "--before", "26/12/01", "--yes"}, 2, "not a date"},
        {{"purge", at, "--yes"}, 2, "--before"},
        {{"backup", office.dataPath()}, 2, "argument"},
        {{"summary", at, "--frobnicate"}, 2, "unknown option"},
        {{"copy", missing, office.dataPath()}, 1, "missing.mdb"},
        {{"copy", office.dataPath(), missing}, 1, "missing.mdb"},
        {{"copy", at, at}, 1, "既にメッセージがあります"},
        {{"copy", at, "postgresql://u:s3cret@127.0.0.1:1/x"}, 1, "u:***@"},
        {{"backup", "postgresql://u:s3cret@127.0.0.1:1/x", fresh}, 1, "pg_dump"},
    };
    for (const Case& c : cases) {
        const AdminRun run = admin(c.args);
        EXPECT_EQ(run.code, c.code) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.says))) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QStringLiteral("s3cret")));
    }
    EXPECT_EQ(contents(taken), "keep");
    EXPECT_FALSE(QFile::exists(fresh));
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_EQ(rowsAt(at).size(), 1);
    EXPECT_EQ(QDir(office.path(".")).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

class AdminMarks : public OnEngine<Engine> {};
INSTANTIATE_TEST_SUITE_P(Engines, AdminMarks, kEngines, nameOf);

TEST_P(AdminMarks, DataWithoutTheMarksTakesMessagesWithoutThemAndRefusesMarksClearly) {
    Office marked;
    marked.makeDataFile();
    const qint64 no = marked.addMessage("山田", "相手", "受人");
    marked.addMessage("田中", "相手", "受人");
    Office old(engine());
    old.makeOldDataFile();
    const QString empty = marked.path("empty.csv");
    ASSERT_EQ(admin({"export", old.dataPath(), empty}).code, 0);
    EXPECT_TRUE(contents(empty).endsWith("既読,至急,対応日時\r\n"));
    ASSERT_EQ(admin({"copy", marked.dataPath(), old.dataPath()}).code, 0);
    EXPECT_EQ(old.rows(), marked.rows());

    marked.openData()->setAdded(no, store::memo::Added::Urgent, store::urgentText());
    const QString csv = marked.path("marked.csv");
    ASSERT_EQ(admin({"export", marked.dataPath(), csv}).code, 0);
    Office older(engine());
    older.makeOldDataFile();
    for (const QStringList& args : {QStringList{"copy", marked.dataPath(), older.dataPath()},
                                    QStringList{"import", older.dataPath(), csv}}) {
        const AdminRun run = admin(args);
        EXPECT_EQ(run.code, 1) << args.join(u' ').toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("upgrade"))) << run.err.toStdString();
        EXPECT_EQ(older.rowCount(), 0);
    }
    ASSERT_EQ(admin({"upgrade", older.dataPath()}).code, 0);
    ASSERT_EQ(admin({"import", older.dataPath(), csv, "--keep-numbers"}).code, 0);
    EXPECT_EQ(older.rows(), marked.rows());

    QByteArray bad = contents(csv);
    bad.replace(",\"1\",", ",\"yes\",");
    const QString badCsv = marked.path("bad.csv");
    writeFile(badCsv, bad);
    const AdminRun run = admin({"import", older.dataPath(), badCsv});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("line 2: 至急 \"yes\" is not 1")))
        << run.err.toStdString();
}

TEST_P(AdminMarks, PhrasesAreKeptThroughTheCommandByPlace) {
    Office office(engine());
    office.makeOldDataFile();
    const QString at = office.dataPath();
    AdminRun run = admin({"phrases", at, "list"});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("upgrade"))) << run.err.toStdString();
    ASSERT_EQ(admin({"upgrade", at}).code, 0);

    run = admin({"phrases", at, "add", "至急お電話ください。"});
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(
        run.out.endsWith(QStringLiteral("5\tご来訪がありました。\n6\t至急お電話ください。\n")))
        << run.out.toStdString();
    run = admin({"phrases", at, "move", "6", "1"});
    EXPECT_TRUE(run.out.startsWith(
        QStringLiteral("1\t至急お電話ください。\n2\t折り返しお電話ください。\n")))
        << run.out.toStdString();
    run = admin({"phrases", at, "remove", "2"}, inLocale(QStringLiteral("ja_JP.UTF-8")));
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("削除しました: 折り返しお電話ください。\n")))
        << run.out.toStdString();
    struct Case {
        QStringList args;
        int code;
        const char* says;
    };
    const std::vector<Case> cases = {
        {{"phrases", at, "remove", "6"}, 1, "1 to 5"},
        {{"phrases", at, "move", "0", "1"}, 1, "1 to 5"},
        {{"phrases", at, "add", QString(101, u'あ')}, 1, "101 characters"},
        {{"phrases", at, "add", " "}, 1, "empty"},
        {{"phrases", at, "rename", "1"}, 2, "unknown action"},
        {{"phrases", at, "add"}, 2, "argument"},
    };
    for (const Case& c : cases) {
        run = admin(c.args);
        EXPECT_EQ(run.code, c.code) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.says))) << run.err.toStdString();
    }
    EXPECT_EQ(admin({"phrases", at, "list"}).out.count(u'\n'), 5);
}

TEST(AdminHelp, EveryCommandExplainsItself) {
    const QString overall = admin({"--help"}).out;
    for (const char* command :
         {"create-data", "create-settings", "check", "upgrade", "generate", "export", "import",
          "backup", "restore", "purge", "summary", "copy", "phrases"}) {
        const AdminRun run = admin({command, "--help"});
        EXPECT_EQ(run.code, 0);
        EXPECT_TRUE(run.out.startsWith(QStringLiteral("Usage: dulvane-admin %1").arg(command)));
        EXPECT_TRUE(overall.contains(QStringLiteral("\n  %1 ").arg(command)));
        // The form as help2man reads it, the explanation translated.
        const QString japanese = admin({command, "--help"}, inLocale("ja_JP.UTF-8")).out;
        EXPECT_TRUE(japanese.startsWith(QStringLiteral("使用法: dulvane-admin %1").arg(command)));
        EXPECT_NE(japanese.section(u'\n', 1, 1), run.out.section(u'\n', 1, 1)) << command;
    }
    const AdminRun version = admin({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_TRUE(version.out.startsWith("dulvane-admin " + store::releaseText()));
}

TEST(AdminBackup, CopiesSoundlyWhileAnotherProcessWrites) {
    Office office;
    ASSERT_EQ(admin({"generate", office.dataPath(), "20000"}).code, 0);
    const QString copy = office.path("copy.mdb");
    QProcess backup;
    backup.start(QStringLiteral(ADMIN_PATH), {"backup", office.dataPath(), copy});
    constexpr int kWrites = 20;
    for (int i = 0; i < kWrites; ++i) {
        // Busy (3) while the copy holds its read lock: that write is lost, not the copy.
        const int rc =
            QProcess::execute(QStringLiteral(DB_PEER_PATH), {"insert", office.dataPath()});
        EXPECT_TRUE(rc == 0 || rc == 3) << rc;
    }
    ASSERT_TRUE(backup.waitForFinished(120000));
    ASSERT_EQ(backup.exitCode(), 0) << backup.readAllStandardError().toStdString();

    EXPECT_EQ(admin({"check", copy}).code, 0);
    store::Workspace ws;
    auto db = ws.openFile(copy, store::memo::tableName(), store::memo::requiredColumns());
    store::file::Recordset mode = db->openRecordset(QStringLiteral("PRAGMA journal_mode"));
    mode.MoveFirst();
    EXPECT_EQ(mode.field(0).value(), QStringLiteral("delete"));
    db.reset();
    // The copy is the file as it was at one moment: the first rows of the file as it is now.
    Office copied;
    QFile::copy(copy, copied.dataPath());
    const QStringList now = office.rows();
    const QStringList then = copied.rows();
    EXPECT_GE(then.size(), 20000);
    EXPECT_EQ(then, now.mid(0, then.size()));
}

class AdminPurge : public OnEngine<Engine> {};
INSTANTIATE_TEST_SUITE_P(Engines, AdminPurge, kEngines, nameOf);

TEST_P(AdminPurge, RemovesOnlyOlderReadMessagesAndAsksFirst) {
    Office office;
    office.makeDataFile();
    auto add = [&](const char* readOn, const char* at) {
        return office.addMessage("山田", "b", "c", "m",
                                 readOn ? std::optional<QString>(readOn) : std::nullopt, at);
    };
    add("2025/06/02", "2025/06/01 10:00");  // goes
    add(nullptr, "2025/06/01 10:00");       // unread: stays
    add("2026/01/01", "2026/01/01 00:00");  // on the day: stays
    add("2025/06/02", "");                  // no time: stays
    add("2025/12/31", "2025/12/31 23:59");  // goes
    const QStringList rows = office.rows();
    const QStringList before = rows.mid(1);
    const QStringList after = {rows[1], rows[2], rows[3]};
    const QString at = place(office);
    // Before a minute: the message of the minute before goes, no other.
    EXPECT_EQ(admin({"purge", at, "--before", "2025-06-01T10:01", "--yes"}).out,
              "removed 1 read message(s) received before 2025/06/01 10:01\n");
    EXPECT_EQ(rowsAt(at), before);

    const QString script = QStandardPaths::findExecutable(QStringLiteral("script"));
    if (!script.isEmpty()) {
        // A terminal that answers, in either language: anything but y, yes or はい keeps
        // everything.
        const std::tuple<const char*, const char*, const char*, int> answers[] = {
            {"C", "いいえ", "Remove 1 read message(s) received before 2026/01/01", 1},
            {"ja_JP.UTF-8", "はい", "既読の伝言 1 件を消しますか？ [はい/いいえ]", 0}};
        for (const auto& [lang, answer, asked, code] : answers) {
            QProcess p;
            p.setProcessEnvironment(inLocale(lang));
            p.start(script, {"-qec",
                             QStringLiteral("%1 purge '%2' --before 2026-01-01")
                                 .arg(QStringLiteral(ADMIN_PATH), at),
                             "/dev/null"});
            p.write(QByteArray(answer) + "\n");
            p.closeWriteChannel();
            ASSERT_TRUE(p.waitForFinished(60000));
            EXPECT_TRUE(QString::fromUtf8(p.readAll()).contains(QString::fromUtf8(asked)));
            EXPECT_EQ(p.exitCode(), code);
            EXPECT_EQ(rowsAt(at), code == 0 ? after : before);
        }
    }
    EXPECT_EQ(admin({"purge", at, "--before", "2026/1/1", "--yes"}).out,
              script.isEmpty() ? "removed 1 read message(s) received before 2026/01/01\n"
                               : "no read message received before 2026/01/01; nothing removed\n");
    EXPECT_EQ(rowsAt(at), after);
}

class AdminSummary : public OnEngine<Engine> {};
INSTANTIATE_TEST_SUITE_P(Engines, AdminSummary, kEngines, nameOf);

TEST_P(AdminSummary, CountsUnreadPerAddresseeMostFirst) {
    Office office;
    office.makeDataFile();
    office.addMessage("佐藤", "b", "c", "m", std::nullopt, "2026/12/03 10:00");
    office.addMessage("山田", "b", "c", "m", std::nullopt, "2026/12/02 10:00");
    office.addMessage("佐藤", "b", "c", "m", std::nullopt, "2026/12/04 10:00");
    office.addMessage("鈴木", "b", "c", "m", QStringLiteral("2026/12/01"), "2026/11/01 10:00");
    addRow(office, {kNull, "b", "c", "m", kNull, kNull, kNull, kNull});
    const AdminRun run = admin({"summary", place(office)});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out,
              "messages: 5\nunread: 4\nunread per addressee (宛名):\n  2\t佐藤\n  1\t(Null)\n"
              "  1\t山田\noldest unread: ＮＯ 2, 山田, 2026/12/02 10:00\n");
}

TEST(AdminCopy, AFileGoesToAServerAndBackExactlyAllOrNothing) {
    const std::optional<QString> server = testing_support::testServerUri();
    if (!server) {
        GTEST_SKIP() << "DULVANE_TEST_PG is unset: no test server (tools/test.sh starts one)";
    }
    Office source;
    ASSERT_EQ(admin({"generate", source.dataPath(), "100000"}).code, 0);
    for (const Row& r : kAwkward) {
        addRow(source, r);
    }
    addRow(source, kUtf8Only[0]);
    store::memo::remove(*source.openData(), 5);  // a gap the numbers must keep
    const QStringList rows = source.rows();
    const qint64 highest = rows.last().section(u'|', 0, 0).toLongLong();
    // The last number handed out is a deleted message's: it is never handed out again.
    store::memo::remove(*source.openData(), source.addMessage("a", "b", "c"));

    testing_support::ServerDatabase onServer(*server);
    const AdminRun made = admin({"create-data", onServer.uri()}, inLocale("ja_JP.UTF-8"));
    ASSERT_EQ(made.code, 0);
    EXPECT_TRUE(made.out.contains(QStringLiteral("テーブルを作りました")))
        << made.out.toStdString();
    EXPECT_EQ(admin({"create-data", "--if-missing", onServer.uri()}).code, 0);
    const AdminRun there = admin({"copy", source.dataPath(), onServer.uri()});
    ASSERT_EQ(there.code, 0) << there.err.toStdString();
    const AdminRun again = admin({"copy", source.dataPath(), onServer.uri()});
    EXPECT_EQ(again.code, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("既にメッセージがあります")));

    Office back;
    back.makeDataFile();
    const AdminRun home = admin({"copy", onServer.uri(), back.dataPath()});
    ASSERT_EQ(home.code, 0) << home.err.toStdString();
    EXPECT_EQ(back.rows(), rows);
    EXPECT_EQ(nextNumber(onServer.uri()), highest + 2);
    EXPECT_EQ(nextNumber(back.dataPath()), highest + 2);

    // A text the server cannot hold, after many it can: the server is left empty.
    addRow(source, {"山田", QStringLiteral("a") + QChar(0) + "b", "受", "メモ", kNull, kNull, kNull,
                    kNull});
    testing_support::ServerDatabase refused(*server);
    ASSERT_EQ(admin({"create-data", refused.uri()}).code, 0);
    EXPECT_EQ(admin({"copy", source.dataPath(), refused.uri()}).code, 1);
    Office empty;
    empty.makeDataFile();
    ASSERT_EQ(admin({"copy", refused.uri(), empty.dataPath()}).code, 0);
    EXPECT_EQ(empty.rowCount(), 0);
    EXPECT_EQ(nextNumber(refused.uri()), 1);

    // Emptied after numbering a message: refused, as its old numbers could come back.
    const QString emptyPath = empty.dataPath();
    for (const QString& used : {refused.uri(), emptyPath}) {
        const qint64 last = nextNumber(used);
        auto db = store::Workspace{}.openDatabase(used, store::memo::tableName(),
                                                  store::memo::requiredColumns());
        for (qint64 no = 1; no <= last; ++no) {
            store::memo::remove(*db, no);
        }
        const AdminRun run = admin({"copy", back.dataPath(), used});
        EXPECT_EQ(run.code, 1);
        EXPECT_TRUE(run.err.contains(QStringLiteral("以前に番号を振った")))
            << run.err.toStdString();
        EXPECT_EQ(nextNumber(used), last + 1);
    }
}

}  // namespace
