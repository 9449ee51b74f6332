#pragma once
// The managed base window: a minimum size taken from its controls, an edit
// mode registered with a window manager (at most one window of a manager in
// edit mode), and registration of the open window under a string id.
//
// Ownership: the manager owns its window types; a type only points at its
// open window (cleared when the window is destroyed). A window only
// references its manager (forgotten when the manager is freed).

#include "framework/HbFreeNotification.h"
#include "framework/ui/HbForms.h"
#include "platform/rtl/DateTime.h"
#include <QPointer>

HB_DECLARE_EXCEPTION(EFormExist, HbException)
HB_DECLARE_EXCEPTION(EFormInEdit, HbException)
HB_DECLARE_EXCEPTION(EFormNotFound, HbException)
HB_DECLARE_EXCEPTION(EFormNotInEdit, HbException)

enum TRodzajEdycji { reBrak, reEdycja, reDodanie, reUsuniecie };

class TFormManager;

class TFormType : public TCollectionItem {
    HB_CLASS(TFormType, TCollectionItem)
public:
    TFormType() = default;
    const QString& Name() const { return FName; }
    // "W kolekcji jest już element o nazwie: %s" when another type of the
    // collection has that name.
    void SetName(const QString& value);
    QWidget* Form() const { return FForm.data(); }
    void SetForm(QWidget* value) { FForm = value; }
    const QString& SzablonId() const { return FSzablonId; }
    void SetSzablonId(const QString& v) { FSzablonId = v; }
    QString DisplayName() const override { return FName; }

protected:
    void AssignTo(TPersistent* dest) const override;

private:
    QString FName;
    QPointer<QWidget> FForm;
    QString FSzablonId;
};
using TFormTypeClass = TClass;

class TFormTypes : public TCollection {
    HB_CLASS(TFormTypes, TCollection)
public:
    explicit TFormTypes(TFormManager* formManager = nullptr);
    TPersistent* GetOwner() const override;
    TFormManager* FormManager() const { return FFormManager; }
    TFormType* Items(int index) const { return static_cast<TFormType*>(GetItem(index)); }
    TFormType* Add() { return static_cast<TFormType*>(TCollection::Add()); }
    // The last type of that name (without regard to case); nil.
    TFormType* FindFormType(const QString& id) const;

protected:
    void Notify(TCollectionItem* item, TCollectionNotification action) override;

private:
    TFormManager* FFormManager;
};

class TFormManager : public TComponent {
    HB_CLASS(TFormManager, TComponent)
public:
    explicit TFormManager(TComponent* owner = nullptr);
    ~TFormManager() override;

    TFormTypes* FormTypes() const { return FFormTypes.get(); }
    void SetFormTypes(const TFormTypes* value) { FFormTypes->Assign(value); }
    TFormType* EditForm() const { return FEditForm; }

    void RegisterOpenForm(const QString& id, QWidget* form);
    void RegisterCloseForm(const QString& id);
    void RegisterEdit(const QString& id);
    void RegisterEndOfEdit(const QString& id);
    QWidget* GetForm(const QString& id);
    // Back to normal state (unless maximised) and to the front.
    void ShowWindow(const QString& id);
    // EFormNotFound "Nie znaleziono okna o nazwie: %s" when the window is not open.
    void WindowExists(const QString& id);
    void CheckWindow(const QString& id);

private:
    friend class TFormTypes;
    TFormType* GetFormType(const QString& id) const;
    std::unique_ptr<TFormTypes> FFormTypes;
    TFormType* FEditForm = nullptr;
};

class TZmiennyForm : public THbForm {
    Q_OBJECT
public:
    explicit TZmiennyForm(QWidget* parent = nullptr);
    ~TZmiennyForm() override;

    const QString& FormIdString() const { return FFormIdString; }
    // Unregisters under the old id, registers under the new one and leaves
    // the edit mode without telling the manager.
    void SetFormIdString(const QString& value);
    TFormManager* FormManager() const { return FFormManager; }
    // Registers under FormIdString; nil also empties FormIdString.
    void SetFormManager(TFormManager* value);
    TRodzajEdycji TrybEdycji() const { return FTrybEdycji; }
    virtual void SetTrybEdycji(TRodzajEdycji value);
    bool OknoWEdycji() const { return FTrybEdycji != reBrak; }

    virtual void SetDataOkna(TDateTime value) { FDataOkna = value; }
    TDateTime DataOkna() const { return FDataOkna; }
    // The first is shown and enabled when flag is false, the second when
    // true; the other is hidden and disabled.
    virtual void PrzelaczKontrolki(QWidget* first, QWidget* second, bool flag);
    // Descendants refresh their key commands here.
    virtual void AktualizujKlawisze() {}

    // Once per window: the client grows to the controls' largest bottom and
    // right edges and those become the minimum size.
    void SizeSetting();
    // The size stored with the window's definition (0: none).
    int HeightNeeded() const { return FHeightNeeded; }
    int WidthNeeded() const { return FWidthNeeded; }
    void SetHeightNeeded(int v) { FHeightNeeded = v; }
    void SetWidthNeeded(int v) { FWidthNeeded = v; }
    // After the definition was read: takes the needed size, keeping the
    // position. Writing the definition stores the current size.
    void Loaded();
    void StoreNeededSize();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ApplyEditMode(TRodzajEdycji value);
    void ManagerFreed();
    QString FFormIdString;
    TFormManager* FFormManager = nullptr;
    int FHeightNeeded = 0;
    int FWidthNeeded = 0;
    bool FSizeSet = false;
    TRodzajEdycji FTrybEdycji = reBrak;
    TDateTime FDataOkna;
    IPtr<IHbFreeNotified> FFreeNotified;
};

void RegisterZmFormTypes();
