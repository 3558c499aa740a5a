// The working copy of a custom field that the custom-field dialogs edit:
// committing it and discarding it, each on a thread-centre thread, since
// both are core-library calls that may take a while.
#pragma once

#include "BaseForm.h"
#include "CCZelmora.h"
#include "CMBase.h"
#include "ZelmoraThreadCenter.h"

#include <QString>
#include <QtGlobal>

#include <functional>

// Runs write (which fills the copy, under its own access bracket) and the
// commit on a thread-centre thread, then done(committed) on the main thread
// while the form of formID is alive.
void CommitCustomFieldCopy(quint32 formID, void *service, void *dataSource, void *copy,
                           std::function<void()> write, std::function<void(bool committed)> done);
// Discards an uncommitted copy on a thread-centre thread; the dialog that
// held it may be gone by then. Nothing for a nil copy.
void DiscardCustomFieldCopy(void *service, void *dataSource, void *copy);

// Writes the copy with write (under a read-write bracket), lets the core
// library verify it and hands its preview and error text to done on the
// main thread while the form of formID lives; all on a thread-centre
// thread. TWrapper is the copy's wrapper, with Preview and ErrorForPreview.
template <class TWrapper>
void VerifyCustomFieldCopy(quint32 formID, void *service, void *dataSource, void *copy,
                           std::function<void(TWrapper &)> write,
                           std::function<void(const QString &value, const QString &error)> done)
{
    ThreadCenter->StartThread([formID, service, dataSource, copy, write = std::move(write), done = std::move(done)] {
        TCCZelmora *core = CoreFacade;
        if (!core)
            return;
        TWrapper wrapper;
        wrapper.FCCHandle = copy;
        {
            TCMAccessBracket bracket(wrapper, TCMAccessBracket::ReadWrite);
            write(wrapper);
        }
        core->chartsWorkspaceFormVerifyCustomField(service, dataSource, copy);
        QString value, error;
        {
            TCMAccessBracket bracket(wrapper, TCMAccessBracket::Read);
            error = wrapper.ErrorForPreview();
            value = wrapper.Preview();
        }
        ThreadCenter->Synchronize([formID, value, error, done] {
            if (IsFormAlive(formID))
                done(value, error);
        });
    });
}
