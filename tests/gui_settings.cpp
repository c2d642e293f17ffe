#include <gtest/gtest.h>

#include <optional>

#include <QDir>
#include <QFile>
#include <QTest>

#include "app/settings_store.h"
#include "store/file/file_database.h"
#include "store/settings_table.h"
#include "store/staff.h"
#include "store/transaction.h"
#include "support/main_window.h"
#include "ui/settings/frm_set.h"

using testing_support::Workstation;

namespace {

const QString kSaved = QStringLiteral("変更は次回アプリケーション起動から有効になります。");

// What the settings file holds in row ＮＯ = 1, as "name|path".
QString storedSettings(const QString& iniPath) {
    store::Workspace ws;
    auto db =
        ws.openFile(iniPath, store::settings::tableName(), store::settings::requiredColumns());
    const store::settings::Row row = store::settings::read(*db);
    return row.name + u'|' + row.folder;
}

}  // namespace

class SettingsWindow : public testing_support::OnEachEngine {
protected:
    void SetUp() override {
        OnEachEngine::SetUp();
        if (!IsSkipped()) {
            w.startAs(QStringLiteral("鈴木"));
        }
    }

    // Another location, as a user types it: a share's path, or a server's URI.
    QString otherLocation() const {
        return GetParam() == testing_support::Engine::File
                   ? QStringLiteral("\\\\server\\share's\\dulvane.mdb")
                   : QStringLiteral(
                         "postgresql://o'hara:p%40ss@db.example:5433/dulvane?sslmode=require");
    }

    // Shows the window through the main window's button; script acts while it is open.
    void showWith(std::function<void(Frm_set&)> script) {
        w.prompts.settingsScripts.push_back(std::move(script));
        QTest::mouseClick(w.form->Cmd_Set, Qt::LeftButton);
    }

    Workstation w{GetParam()};
};
DULVANE_ON_EACH_ENGINE(SettingsWindow);

TEST_P(SettingsWindow, EmptyFieldsAreRefusedNameFirstAndNothingIsWritten) {
    const QString before = storedSettings(w.office.iniPath());
    bool stayedOpen = false;
    showWith([&](Frm_set& s) {
        s.Txt_Name->clear();
        s.Txt_File->clear();
        QTest::mouseClick(s.Command2, Qt::LeftButton);
        s.Txt_Name->setText(QStringLiteral("山田"));
        QTest::mouseClick(s.Command2, Qt::LeftButton);
        stayedOpen = s.isVisible();
    });
    EXPECT_EQ(w.prompts.messages,
              (QStringList{"あなたの名前が未入力です。", "データファイルの場所が未入力です。"}));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(storedSettings(w.office.iniPath()), before);
    EXPECT_EQ(w.state.My_Name, QStringLiteral("鈴木"));
}

TEST_P(SettingsWindow, SaveStoresBothTextsExactlyAndOffersThemNextTime) {
    const QString name = QStringLiteral(" O'Hara [*] ");
    const QString path = otherLocation();
    bool closed = false;
    showWith([&](Frm_set& s) {
        EXPECT_EQ(s.Txt_Name->text(), QStringLiteral("鈴木"));
        EXPECT_EQ(s.Txt_File->text(), w.office.dataPath());
        s.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&s));
        EXPECT_EQ(QApplication::focusWidget(), s.Txt_Name);
        s.Txt_Name->setText(name);
        s.Txt_File->setText(path);
        QTest::mouseClick(s.Command2, Qt::LeftButton);
        closed = !s.isVisible();
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(w.prompts.messages, QStringList{kSaved});
    EXPECT_EQ(storedSettings(w.office.iniPath()), name + u'|' + path);
    EXPECT_EQ(w.state.My_Name, name);
    EXPECT_EQ(w.state.My_Folder, path);
    // The combo box keeps the old name until the next reset; the open file stays open.
    EXPECT_EQ(w.form->Cmb_My->currentText(), QStringLiteral("鈴木"));
    EXPECT_EQ(w.state.Db_Data->path(), w.office.dataPath());

    showWith([&](Frm_set& s) {
        EXPECT_EQ(s.Txt_Name->text(), name);
        EXPECT_EQ(s.Txt_File->text(), path);
    });
}

TEST_P(SettingsWindow, CloseAfterEditingStoresNothing) {
    const QString before = storedSettings(w.office.iniPath());
    showWith([&](Frm_set& s) {
        s.Txt_Name->setText(QStringLiteral("別人"));
        s.Txt_File->setText(QStringLiteral("/elsewhere.mdb"));
        QTest::mouseClick(s.Command3, Qt::LeftButton);
        EXPECT_FALSE(s.isVisible());
    });
    EXPECT_EQ(storedSettings(w.office.iniPath()), before);
    EXPECT_EQ(w.state.My_Name, QStringLiteral("鈴木"));
    showWith([&](Frm_set& s) { EXPECT_EQ(s.Txt_Name->text(), QStringLiteral("鈴木")); });
}

TEST_P(SettingsWindow, BrowseTakesThePickAndACancelChangesNothing) {
    showWith([&](Frm_set& s) {
        s.Txt_File->setText(QStringLiteral("typed by hand"));
        QTest::mouseClick(s.Command1, Qt::LeftButton);  // cancelled
        EXPECT_EQ(s.Txt_File->text(), QStringLiteral("typed by hand"));
        EXPECT_EQ(w.prompts.lastOpenName, QStringLiteral("dulvane.mdb"));
        EXPECT_EQ(w.prompts.lastOpenDir, QDir::homePath());  // no folder typed

        w.prompts.files.push_back(QStringLiteral("/mnt/share/dulvane.mdb"));
        QTest::mouseClick(s.Command1, Qt::LeftButton);
        EXPECT_EQ(s.Txt_File->text(), QDir::toNativeSeparators("/mnt/share/dulvane.mdb"));

        QTest::mouseClick(s.Command1, Qt::LeftButton);  // cancelled again
        EXPECT_EQ(s.Txt_File->text(), QDir::toNativeSeparators("/mnt/share/dulvane.mdb"));
        EXPECT_EQ(w.prompts.lastOpenName, QDir::toNativeSeparators("/mnt/share/dulvane.mdb"));
    });
}

// 参照 opens the dialog in the folder of the whole path typed, when that folder exists; else at
// the user's home.
TEST_P(SettingsWindow, BrowseStartsInTheTypedPathsFolder) {
    const QString office = QDir::cleanPath(w.office.path(QStringLiteral(".")));
    const QString share = office + QStringLiteral("/共有");
    ASSERT_TRUE(QDir().mkpath(share));
    const QString home = QDir::homePath();
    const struct {
        QString typed;
        QString opensIn;
    } cases[] = {
        {w.office.path(QStringLiteral("dulvane.mdb")), office},
        {share, share},
        {office + QStringLiteral("/missing/dulvane.mdb"), home},
        {QStringLiteral("postgresql:///dulvane?host=") + share, home},
        {QStringLiteral("dulvane.mdb"), home},
    };
    showWith([&](Frm_set& s) {
        for (const auto& c : cases) {
            s.Txt_File->setText(c.typed);
            QTest::mouseClick(s.Command1, Qt::LeftButton);  // cancelled
            EXPECT_EQ(w.prompts.lastOpenDir, c.opensIn) << c.typed.toStdString();
            EXPECT_EQ(s.Txt_File->text(), c.typed);
        }
    });
}

TEST_P(SettingsWindow, ASaveWithoutASettingsRowAddsTheRow) {
    w.state.Db_Ini->database().execute(QStringLiteral("DELETE FROM INI_T"));
    showWith([&](Frm_set& s) {
        s.Txt_Name->setText(QStringLiteral("山田"));
        s.Txt_File->setText(QStringLiteral("/share/dulvane.mdb"));
        QTest::mouseClick(s.Command2, Qt::LeftButton);
    });
    EXPECT_EQ(storedSettings(w.office.iniPath()), QStringLiteral("山田|/share/dulvane.mdb"));
}

TEST_P(SettingsWindow, ASaveThatCannotWriteSaysSoAndKeepsEverything) {
    // Another program holds the settings file: the save cannot write.
    store::Workspace ws{std::chrono::milliseconds(100)};
    auto holder = ws.openDatabase(w.office.iniPath(), store::settings::tableName(),
                                  store::settings::requiredColumns());
    std::optional<store::Transaction> holderLock;
    holderLock.emplace(*holder, store::Transaction::Kind::Exclusive);
    bool stayedOpen = false;
    showWith([&](Frm_set& s) {
        s.Txt_Name->setText(QStringLiteral("山田"));
        s.Txt_File->setText(QStringLiteral("/share/dulvane.mdb"));
        QTest::mouseClick(s.Command2, Qt::LeftButton);
        stayedOpen = s.isVisible();
        EXPECT_EQ(s.Txt_Name->text(), QStringLiteral("山田"));
    });
    holderLock.reset();
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(w.prompts.messages.size(), 1);
    EXPECT_NE(w.prompts.messages[0], kSaved);
    EXPECT_EQ(w.state.My_Name, QStringLiteral("鈴木"));
    EXPECT_EQ(w.state.My_Folder, w.office.dataPath());
    EXPECT_EQ(storedSettings(w.office.iniPath()), QStringLiteral("鈴木|") + w.office.dataPath());
}

TEST_P(SettingsWindow, ANewNameIsUsedAtOnceByTheLists) {
    w.office.addMessage(QStringLiteral("山田"), QStringLiteral("佐藤"), QStringLiteral("田中"));
    showWith([&](Frm_set& s) {
        s.Txt_Name->setText(QStringLiteral("山田"));
        QTest::mouseClick(s.Command2, Qt::LeftButton);
    });
    w.prompts.messages.clear();
    QTest::mouseClick(w.form->Command1, Qt::LeftButton);
    EXPECT_TRUE(w.prompts.messages.isEmpty());
    EXPECT_EQ(w.form->SS1->text(GridColumn::Caller, 1), QStringLiteral("佐藤様"));
}

TEST_P(SettingsWindow, EnterAndEscapePressNoButton) {
    showWith([&](Frm_set& s) {
        s.Txt_Name->setText(QStringLiteral("別人"));
        QTest::keyClick(s.Txt_Name, Qt::Key_Return);
        QTest::keyClick(s.Txt_Name, Qt::Key_Escape);
        EXPECT_TRUE(s.isVisible());
        EXPECT_TRUE(w.prompts.messages.isEmpty());
    });
    EXPECT_EQ(w.state.My_Name, QStringLiteral("鈴木"));
}

TEST_P(SettingsWindow, ANameOutsideTheStaffDirectoryIsSavedWithAWarning) {
    for (const char* name : {"山田", "鈴木"}) {
        store::staff::add(*w.state.Db_Data, {QString::fromUtf8(name), {}, {}, {}, {}, false});
        showWith([&](Frm_set& s) {
            s.Txt_Name->setText(QStringLiteral("山"));
            QTest::mouseClick(s.Command2, Qt::LeftButton);
        });
    }
    // Saved both times; warned both times, after the save's own message.
    const QString warning = QStringLiteral(
        "「山」は職員名簿にありません。名簿にある名前で始まる宛名の伝言は、"
        "その名前の人の受信一覧に出ます。");
    EXPECT_EQ(w.prompts.messages, (QStringList{kSaved, warning, kSaved, warning}));
    EXPECT_EQ(storedSettings(w.office.iniPath()).section(u'|', 0, 0), QStringLiteral("山"));
    showWith([&](Frm_set& s) {
        s.Txt_Name->setText(QStringLiteral("鈴木"));
        QTest::mouseClick(s.Command2, Qt::LeftButton);
    });
    EXPECT_EQ(w.prompts.messages.size(), 5);
}
