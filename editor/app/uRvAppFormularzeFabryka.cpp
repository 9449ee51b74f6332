/*
 * Finds a form creator by document id in one hash table and has it build the window. CreateDocFile
 * goes through CreateDocKind, which goes through Creator, so an unknown id fails the same way for
 * both. A file name or title is put on after the creator returns the window.
 */
#include "editor/app/uRvAppFormularzeFabryka.h"

#include "framework/HbExcept.h"

IRvAppOknoDokumentu* OknoDokumentu(tv::TView* window)
{
    return dynamic_cast<IRvAppOknoDokumentu*>(window);
}

IPtr<IRvAppFormularzKreator> TRvAppFormularzeFabryka::Creator(const QString& dokumentId)
{
    auto it = FFormularzeKreatory.constFind(dokumentId);
    // With creators under "A" and "", the id "B" gets the one under ""; without that one the call
    // raises.
    if (it == FFormularzeKreatory.cend())
        it = FFormularzeKreatory.constFind(QString());
    if (it == FFormularzeKreatory.cend())
        throw HbException(QStringLiteral("Nie znaleziono kreatora dla formularza o identyfikatorze: %1").arg(dokumentId));
    return it.value();
}

void TRvAppFormularzeFabryka::RegisterCreator(const QString& dokumentId, const IPtr<IRvAppFormularzKreator>& creator)
{
    FFormularzeKreatory.insert(dokumentId, creator);
}

void TRvAppFormularzeFabryka::UnregisterCreator(const QString& dokumentId)
{
    FFormularzeKreatory.remove(dokumentId);
}

void TRvAppFormularzeFabryka::UnregisterCreatorAll(const IPtr<IRvAppFormularzKreator>& creator)
{
    // Compares the interface pointers, so a creator registered under several ids loses them in one
    // pass, the empty id included.
    FFormularzeKreatory.removeIf([&](const auto& it) { return it.value().get() == creator.get(); });
}

bool TRvAppFormularzeFabryka::CreateDocFile(const QString& dokumentId, const QString& fileName, tv::TWindow*& window)
{
    if (!CreateDocKind(dokumentId, QString(), RvFormaDokumenty, window))
        return false;
    // A window without IRvAppOknoDokumentu still counts as made; it just gets no file name.
    if (!fileName.isEmpty())
        if (IRvAppOknoDokumentu* okno = OknoDokumentu(window))
            okno->SetFileName(fileName);
    return true;
}

bool TRvAppFormularzeFabryka::CreateDocKind(const QString& dokumentId, const QString& text, int formKind,
                                            tv::TWindow*& window)
{
    window = Creator(dokumentId)->CreateDoc(dokumentId, formKind);
    if (!window)
        return false;
    if (!text.isEmpty())
        window->SetTitle(text);
    return true;
}
