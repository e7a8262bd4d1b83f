// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "core/design_core.h"
#include "core/field_text.h"
#include "core/ready_made.h"
#include "core/words.h"
#include "generator/design_file.h"

namespace chazhaolan::core {
namespace {

using Kind = Request::Kind;

// Whether undo (redo) took a step, which it did.
bool undone(DesignCore &core)
{
    const bool can = core.canUndo();
    core.undo();
    return can;
}

bool redone(DesignCore &core)
{
    const bool can = core.canRedo();
    core.redo();
    return can;
}

const std::size_t kKeyword = settingIndex("edtguanjianzi");
const std::size_t kCode = settingIndex("mmozidingyi");

std::string designWithKeyword(const std::string &keyword)
{
    TSearchBoxSettings settings;
    settings.edtguanjianzi = keyword;
    return designFileText(settings);
}

// Opens `bytes` as the file `fileName` with no unsaved changes to ask about.
void openDesign(DesignCore &core, const std::string &bytes, const std::string &fileName = "样式.chazhaolan.json")
{
    ASSERT_EQ(core.open().kind, Kind::ChooseFileToOpen);
    const Request read = core.fileChosen("/designs/" + fileName, fileName);
    ASSERT_EQ(read.kind, Kind::ReadFile);
    EXPECT_EQ(read.file, "/designs/" + fileName);
    const Request done = core.fileRead(bytes);
    ASSERT_EQ(done.kind, Kind::Done);
    EXPECT_TRUE(done.succeeded);
}

TEST(DesignCore, UndoTakesBackTheTypingAloneAndRedoBringsItBack)
{
    DesignCore core;
    openDesign(core, designWithKeyword("精选好物"));
    EXPECT_EQ(core.name(), "样式");
    EXPECT_FALSE(core.modified());
    core.edit(kKeyword, "精选好物夏", 0);
    core.edit(kKeyword, "夏季新品上架", 300);
    EXPECT_TRUE(core.modified());
    EXPECT_EQ(core.title(), "样式* - " + std::string(words::kWindowCaption));
    core.endTyping(); // the pane was clicked

    ASSERT_TRUE(undone(core));
    EXPECT_EQ(core.text(kKeyword), "精选好物");
    EXPECT_EQ(core.name(), "样式");
    EXPECT_FALSE(core.modified());
    EXPECT_EQ(core.takeChangedFields(), std::vector<std::size_t>{kKeyword});
    ASSERT_TRUE(redone(core));
    EXPECT_EQ(core.text(kKeyword), "夏季新品上架");
    EXPECT_TRUE(core.modified());
    // Undo twice: the opening too, back to the unnamed defaults.
    ASSERT_TRUE(undone(core));
    ASSERT_TRUE(undone(core));
    EXPECT_EQ(core.settings(), TSearchBoxSettings());
    EXPECT_EQ(core.name(), "");
    EXPECT_FALSE(undone(core));
    EXPECT_TRUE(core.canRedo());
}

// After a save, undo and redo compare a design of that file with what the
// file holds now, not with what it held when it was opened.
TEST(DesignCore, StepsCompareWithTheFileAsSaved)
{
    DesignCore core;
    openDesign(core, designWithKeyword("精选好物"));
    core.edit(kKeyword, "夏季", 0);
    ASSERT_EQ(core.save().kind, Kind::WriteFile);
    ASSERT_TRUE(core.fileWritten().succeeded);
    ASSERT_TRUE(undone(core));
    EXPECT_TRUE(core.modified());
    ASSERT_TRUE(undone(core));
    ASSERT_TRUE(redone(core));
    EXPECT_EQ(core.text(kKeyword), "精选好物");
    EXPECT_TRUE(core.modified());
    ASSERT_TRUE(redone(core));
    EXPECT_FALSE(core.modified());
}

TEST(DesignCore, NothingActsWhileAQuestionIsOpenAndEachAnswerDoesItsWork)
{
    DesignCore core;
    core.edit(kKeyword, "刚写的", 0);
    Request ask = core.restoreDefaults();
    ASSERT_EQ(ask.kind, Kind::Ask);
    EXPECT_EQ(ask.text, words::kUnsavedUnnamedQuestion);
    EXPECT_TRUE(core.busy());
    // Under the question: no undo, no second command.
    EXPECT_FALSE(undone(core));
    EXPECT_FALSE(core.canUndo());
    EXPECT_EQ(core.open().kind, Kind::Done);
    EXPECT_FALSE(core.open().succeeded);
    // No drag, no preview, no edit: the field is shown as it was.
    core.changeAsOneStep({{settingIndex("edtyoubianju"), "1"}});
    EXPECT_FALSE(core.preview(PreviewStep::PreviewPage).searchBoxMarkup);
    core.takeChangedFields();
    core.edit(kKeyword, "又写", 5);
    EXPECT_EQ(core.text(kKeyword), "刚写的");
    EXPECT_EQ(core.takeChangedFields(), std::vector<std::size_t>{kKeyword});
    EXPECT_EQ(core.settings(), [] {
        TSearchBoxSettings settings;
        settings.edtguanjianzi = "刚写的";
        return settings;
    }());

    // 取消 keeps the work.
    const Request cancelled = core.answer(Answer::Cancel);
    EXPECT_EQ(cancelled.kind, Kind::Done);
    EXPECT_FALSE(cancelled.succeeded);
    EXPECT_FALSE(core.busy());
    EXPECT_EQ(core.text(kKeyword), "刚写的");

    // 保存: saved where the user chooses, then the defaults.
    ASSERT_EQ(core.restoreDefaults().kind, Kind::Ask);
    const Request choose = core.answer(Answer::Save);
    ASSERT_EQ(choose.kind, Kind::ChooseFileToSave);
    EXPECT_EQ(choose.name, std::string(words::kUnnamedDesign) + std::string(words::kDesignFileEnding));
    const Request write = core.fileChosen("/d/新品.chazhaolan.json", "新品.chazhaolan.json");
    ASSERT_EQ(write.kind, Kind::WriteFile);
    EXPECT_EQ(write.file, "/d/新品.chazhaolan.json");
    EXPECT_EQ(write.bytes, designFileText(core.settings()));
    const Request done = core.fileWritten();
    EXPECT_EQ(done.kind, Kind::Done);
    EXPECT_TRUE(done.succeeded);
    // The design stays the saved one, now differing from its file.
    EXPECT_EQ(core.text(kKeyword), "妙笔88");
    EXPECT_EQ(core.name(), "新品");
    EXPECT_TRUE(core.modified());

    // 不保存 lets the changes go; a save that fails stops the command.
    core.edit(kKeyword, "又改了", 0);
    ASSERT_EQ(core.openReadyMade(0).kind, Kind::Ask);
    ASSERT_EQ(core.answer(Answer::Save).kind, Kind::WriteFile);
    const Request failed = core.fileNotWritten("新品.chazhaolan.json", "磁盘空间不足", true);
    EXPECT_EQ(failed.kind, Kind::ShowError);
    EXPECT_EQ(failed.text, "无法保存设计“新品.chazhaolan.json”：磁盘空间不足。原来的文件没有改动。");
    EXPECT_EQ(core.text(kKeyword), "又改了");
    ASSERT_EQ(core.openReadyMade(0).kind, Kind::Ask);
    EXPECT_EQ(core.answer(Answer::Discard).kind, Kind::Done);
    EXPECT_EQ(core.name(), readyMadeDesigns()[0].name);
    EXPECT_EQ(core.file(), "");
    EXPECT_FALSE(core.modified());
}

TEST(DesignCore, TheQuestionHoldsTheNameAsItIs)
{
    DesignCore core;
    openDesign(core, designWithKeyword("x"), "样式$&甲$'乙.json");
    EXPECT_EQ(core.name(), "样式$&甲$'乙");
    EXPECT_FALSE(core.closeAsks());
    core.edit(kKeyword, "y", 0);
    EXPECT_TRUE(core.closeAsks());
    EXPECT_EQ(core.close().text, "设计“样式$&甲$'乙”的修改还没有保存。要先保存吗？");
    EXPECT_FALSE(core.answer(Answer::Cancel).succeeded);
    // The unnamed design closes without a question: the kept session has it.
    DesignCore unnamed;
    unnamed.edit(kKeyword, "y", 0);
    EXPECT_FALSE(unnamed.closeAsks());
    EXPECT_EQ(unnamed.close().kind, Kind::Done);
    // Nothing closes while a command waits.
    ASSERT_EQ(unnamed.restoreDefaults().kind, Kind::Ask);
    EXPECT_TRUE(unnamed.closeAsks());
}

// A save that fails says the file is unchanged only when there was one, and
// names and reasons holding "%2" or "$&" go in as they are.
TEST(DesignCore, ASaveThatFailsSaysWhatBecameOfTheFile)
{
    EXPECT_EQ(cannotSaveMessage("新.json", "磁盘空间不足", false), "无法保存设计“新.json”：磁盘空间不足。");
    EXPECT_EQ(cannotSaveMessage("a$&b$'%2", "$`原因%1", true),
              "无法保存设计“a$&b$'%2”：$`原因%1。原来的文件没有改动。");
}

// 恢复上次的设置 with no record to offer is a note, not an error, and
// changes nothing.
TEST(DesignCore, NothingToBringBackIsANote)
{
    DesignCore core;
    core.edit(kKeyword, "y", 0);
    const Request note = core.restoreSession(std::nullopt);
    EXPECT_EQ(note.kind, Kind::ShowNote);
    EXPECT_EQ(note.text, "还没有上次的设置可以恢复。");
    EXPECT_FALSE(core.busy());
    EXPECT_EQ(core.text(kKeyword), "y");
}

TEST(DesignCore, AFileThatIsNoDesignChangesNothing)
{
    DesignCore core;
    core.edit(kKeyword, "留着", 0);
    ASSERT_EQ(core.open().kind, Kind::ChooseFileToOpen);
    ASSERT_EQ(core.fileChosen("/d/坏.json", "坏.json").kind, Kind::Ask);
    ASSERT_EQ(core.answer(Answer::Discard).kind, Kind::ReadFile);
    const Request error = core.fileRead("{\"edtgaodu\": 40}", "/d/坏.json");
    EXPECT_EQ(error.kind, Kind::ShowError);
    EXPECT_NE(error.text.find("/d/坏.json"), std::string::npos);
    EXPECT_EQ(core.text(kKeyword), "留着");
    EXPECT_FALSE(core.busy());
    // Cancelling the dialog ends the command.
    core.open();
    EXPECT_FALSE(core.cancelled().succeeded);
    EXPECT_FALSE(core.busy());
}

TEST(DesignCore, ADesignIsHeldAsTheFieldsHoldIt)
{
    TSearchBoxSettings settings;
    settings.mmozidingyi = "<p>\n横幅</p>\n";
    settings.edtreci = "甲|乙\n丙";
    DesignCore core;
    openDesign(core, designFileText(settings));
    EXPECT_EQ(core.settings().mmozidingyi, "<p>\r\n横幅</p>\r\n");
    EXPECT_EQ(core.settings().edtreci, "甲|乙");
    EXPECT_FALSE(core.modified());
    core.takeChangedFields();
    // Pasting lines into a one-line field keeps the first.
    core.edit(kKeyword, "第一行\r\n第二行", 0);
    EXPECT_EQ(core.text(kKeyword), "第一行");
    EXPECT_EQ(core.takeChangedFields(), std::vector<std::size_t>{kKeyword});
    core.edit(kCode, "a\nb", 10);
    EXPECT_EQ(core.text(kCode), "a\r\nb");
}

TEST(DesignCore, ADragIsOneStepAndANewChangeDropsTheRedoList)
{
    DesignCore core;
    core.edit(kKeyword, "甲", 0);
    core.changeAsOneStep({{settingIndex("edtyoubianju"), "120"}, {settingIndex("edtdingbianju"), "30"}});
    EXPECT_EQ(core.takeChangedFields().size(), 2u);
    ASSERT_TRUE(undone(core));
    EXPECT_EQ(core.settings(), [] {
        TSearchBoxSettings settings;
        settings.edtguanjianzi = "甲";
        return settings;
    }());
    core.edit(kKeyword, "甲乙", 100);
    EXPECT_FALSE(core.canRedo());
}

TEST(DesignCore, OnlyAChangedDesignIsKept)
{
    DesignCore core;
    EXPECT_FALSE(core.sessionToKeep("run", 1));
    core.edit(kKeyword, "甲", 0);
    const std::optional<KeptSession> kept = core.sessionToKeep("run", 2);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->settings.edtguanjianzi, "甲");
    EXPECT_TRUE(kept->modified);
    EXPECT_FALSE(core.sessionToKeep("run", 3));
}

TEST(DesignCore, ARestoredDesignComparesWithItsFileAsItIsNow)
{
    KeptSession kept;
    kept.settings.edtguanjianzi = "改过";
    kept.name = "样式";
    kept.file = "/d/样式.json";
    kept.modified = true;

    // The file still holds the kept settings: unchanged.
    DesignCore same;
    ASSERT_EQ(same.restoreSession(kept).kind, Kind::ReadFile);
    ASSERT_EQ(same.fileRead(designWithKeyword("改过")).kind, Kind::Done);
    EXPECT_EQ(same.name(), "样式");
    EXPECT_EQ(same.file(), "/d/样式.json");
    EXPECT_FALSE(same.modified());

    // The file is gone: changed whatever the fields hold.
    DesignCore gone;
    ASSERT_EQ(gone.restoreSession(kept).kind, Kind::ReadFile);
    gone.fileUnreadable("没有这个文件");
    EXPECT_TRUE(gone.modified());
    gone.edit(kKeyword, "妙笔88", 0);
    EXPECT_TRUE(gone.modified());

    // A ready-made design's name: compared with the ready-made design.
    KeptSession readyMade;
    readyMade.name = std::string(readyMadeDesigns()[1].name);
    readyMade.settings = parseDesign(readyMadeDesigns()[1].bytes, "x");
    DesignCore ready;
    EXPECT_EQ(ready.restoreSession(readyMade).kind, Kind::Done);
    EXPECT_FALSE(ready.modified());
    EXPECT_EQ(ready.file(), "");

    // The unnamed design that was changed stays changed; undo takes the
    // restore back.
    KeptSession unnamed;
    unnamed.settings.edtgaodu = "50";
    unnamed.modified = true;
    DesignCore restored;
    EXPECT_EQ(restored.restoreSession(unnamed).kind, Kind::Done);
    EXPECT_TRUE(restored.modified());
    ASSERT_TRUE(undone(restored));
    EXPECT_EQ(restored.settings(), TSearchBoxSettings());
    EXPECT_FALSE(restored.modified());
}

TEST(DesignCore, TheCommandsFillTheirBuffers)
{
    DesignCore core;
    EXPECT_EQ(core.searchBoxBuffer(), "mmosousuo\r\n");
    core.edit(settingIndex("edtdizhi"), "https://shop.taobao.com", 0);
    const PreviewRun run = core.preview(PreviewStep::PreviewPage);
    EXPECT_FALSE(run.error);
    // The normalised address is a step of its own.
    EXPECT_EQ(core.settings().edtdizhi, "http://shop.taobao.com");
    EXPECT_EQ(core.takeChangedFields(), std::vector<std::size_t>{settingIndex("edtdizhi")});
    EXPECT_EQ(core.searchBoxBuffer(), *run.searchBoxMarkup);
    EXPECT_NE(core.combineCode().find(core.searchBoxBuffer()), std::string::npos);
    ASSERT_TRUE(undone(core));
    EXPECT_EQ(core.settings().edtdizhi, "https://shop.taobao.com");
}

} // namespace
} // namespace chazhaolan::core
