// The window's side of the breeding and medical pages: the captions that follow the sex, and the
// lock that holds the rest of the window while a row of either page is being edited. The handlers
// of the pages' controls are the pages' own; the window's names for them forward.
#include "window/TfrmMain.h"

#include "window/RecordDocument.h"
#include "window/RowPage.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>

namespace velmaro {

void TfrmMain::ApplySexLabels(const QString &sex)
{
    const SexRules *rules = sexRulesFor(sex.toStdString());
    if (!rules)
        return;
    if (pagesMade()) {
        m_breeding->setColumnCaption(3, QString::fromLatin1(rules->ownedByColumnCaption));
        m_breeding->setBoxLabel(3, QString::fromLatin1(rules->ownedByLabel));
    }
    lblDateNeuteredOrSpayed->setText(QString::fromLatin1(rules->dateOfNorSLabel));
    lblDateNeuteredOrSpayed->adjustSize();
}

bool TfrmMain::IsEditingRow(Page page) const
{
    // No row is open on a page that is not made yet.
    return pagesMade() && (page == kPageMedical ? m_medical : m_breeding)->IsEditingRow();
}

// ---------------------------------------------------------------- the edit lock

RowPage *TfrmMain::editedRowPage() const
{
    for (RowPage *rows : {m_breeding, m_medical})
        if (rows && rows->IsEditingRow())
            return rows;
    return nullptr;
}

void TfrmMain::applyEditLock()
{
    // The lock follows the page still in edit mode, if any, not only the page that changed.
    const RowPage *edited = editedRowPage();
    for (int tab = 0; tab < tcMain->count(); ++tab)
        tcMain->setTabVisible(tab, !edited || tcMain->widget(tab) == edited);
    holdEditedPage();
    setFileMenuEnabled(!edited);
    updateEditActions();
}

void TfrmMain::holdEditedPage()
{
    // Hidden tabs can still be made current (Ctrl+Tab, the wheel over the tab bar): the page of
    // the row being edited comes straight back, so no other page and no other edit can be reached.
    if (RowPage *edited = editedRowPage(); edited && tcMain->currentWidget() != edited)
        tcMain->setCurrentWidget(edited);
}

void TfrmMain::updateEditActions()
{
    // While a row is being edited the record holds still: no undo or redo can move its rows.
    const bool unlocked = editedRowPage() == nullptr;
    mnuEdit->setEnabled(unlocked);
    mnuEdit->menuAction()->setEnabled(unlocked);
    mnuEditUndo->setEnabled(unlocked && m_document->undoStack()->canUndo());
    mnuEditRedo->setEnabled(unlocked && m_document->undoStack()->canRedo());
}

void TfrmMain::setFileMenuEnabled(bool enabled)
{
    // The items go too, so their shortcuts cannot reach past the disabled menu.
    mnuFile->setEnabled(enabled);
    mnuFile->menuAction()->setEnabled(enabled);
    for (QAction *action : mnuFile->actions())
        action->setEnabled(enabled);
}

// ---------------------------------------------------------------- the pages' handlers

void TfrmMain::cmdAddBreedingRecordClick() { breedingPage()->addOrCommitRow(); }
void TfrmMain::cmdCancelBreedingEditClick() { breedingPage()->cancelRowEdit(); }
void TfrmMain::cmdDeleteBreedingRecordClick() { breedingPage()->deleteSelectedRows(); }
void TfrmMain::lvwBreedingDblClick() { breedingPage()->beginRowEdit(); }
void TfrmMain::cmdAddMedicalRecordClick() { medicalPage()->addOrCommitRow(); }
void TfrmMain::cmdCancelMedicalEditClick() { medicalPage()->cancelRowEdit(); }
void TfrmMain::cmdDeleteMedicalRecordClick() { medicalPage()->deleteSelectedRows(); }
void TfrmMain::lvwMedicalDblClick() { medicalPage()->beginRowEdit(); }

} // namespace velmaro
