/*
 * Gives the editor tests a document whose reflected properties cover the cases that copy and paste
 * must tell apart: published, public, column, skipped, nested object, row list and plain text
 * list. The document creates its consignee itself and collects rows through AddWagon or SetWagons.
 * RegisterSampleDocumentTypes describes the types to the reflection layer and has to run before
 * sections are copied or pasted. EnsureGuiApp is separate and serves tests that need the
 * clipboard.
 */
#pragma once
// A small reflected document for the editor tests: a consignee structure
// and a list of wagon rows (with a plain-text list of seal signs per row).

#include "documents/edit/uDocumentEdit.Model.h"
#include "framework/HbCoreUtils.h"
#include "framework/HbXMLSerializerOXml.h"
#include <QGuiApplication>

enum TSampleKind { skPlain, skCovered, skTank };

class TSampleConsignee : public TStructBase {
    HB_CLASS(TSampleConsignee, TStructBase)
public:
    TSampleConsignee() : TStructBase(QStringLiteral("Consignee.")) {}
    QString Name, City, Internal;
    int32_t Code = 0;
    double Rate = 0;
    TDateTime Since;
    bool Active = false;
    TSampleKind Kind = skPlain;
    int Cleared = 0;
    // Empties Name and City and leaves the other fields as they are. Cleared goes up by one per
    // call, so a test can prove that a section's Clear arrived here exactly once.
    void DataClear() override
    {
        Name.clear();
        City.clear();
        ++Cleared;
    }
};

class TSampleWagon : public TStructPointerIdData {
    HB_CLASS(TSampleWagon, TStructPointerIdData)
public:
    QString Number, Notes, Owner;
    int32_t MassNetto = 0;
    double Load = 0;
    QStringList Seals;
    QString Marker;  // public column: pasted, never copied
    QString Secret;  // PasteSkip

protected:
    // A field missing from this list would not reach the destination when a row is assigned. A
    // destination of another class skips the block and still gets what the base class assigns.
    void AssignTo(TPersistent* dest) const override
    {
        if (auto* d = dynamic_cast<TSampleWagon*>(dest)) {
            d->Number = Number;
            d->Notes = Notes;
            d->Owner = Owner;
            d->MassNetto = MassNetto;
            d->Load = Load;
            d->Seals = Seals;
            d->Marker = Marker;
            d->Secret = Secret;
        }
        TStructPointerIdData::AssignTo(dest);
    }
};

class TSampleDocument : public TDocumentEditData {
    HB_CLASS(TSampleDocument, TDocumentEditData)
public:
    // The consignee exists from construction on, so tests may write through it without a null
    // check until they reset it themselves.
    TSampleDocument() { Consignee.reset(THbBoundObject::Create<TSampleConsignee>()); }
    std::unique_ptr<TSampleConsignee> Consignee;
    TObjectList<TSampleWagon> Wagons{true};
    QString Title;
    // Hands the running value back unchanged, so the document's content adds nothing to a
    // checksum.
    uint32_t CalcCheckSum(IHbCheckSum32*, uint32_t v) override { return v; }
    void DataClear() override {}

    TSampleConsignee* GetConsignee() const { return Consignee.get(); }
    TSampleWagon* AddWagon(const QString& number, int mass = 0)
    {
        auto* w = THbBoundObject::Create<TSampleWagon>();
        w->Number = number;
        w->MassNetto = mass;
        Wagons.Add(w);
        return w;
    }
    // The list setter copies what it is given.
    void SetWagons(const QList<TObject*>& rows)
    {
        QList<TSampleWagon*> clones;
        for (TObject* o : rows)
            clones << static_cast<TSampleWagon*>(o)->CreateCloneAs<TSampleWagon>();
        Wagons.Clear();
        Wagons.AddRange(clones);
    }
};

inline void RegisterSampleDocumentTypes()
{
    // Fixtures call this before each test; without the flag the properties would be added to the
    // same classes again.
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterDocumentEditModelTypes();
    // The names follow the order of the enumerators, which count from 0: skTank has value 2 and is
    // the third name. Keep both lists in step.
    RegisterEnumType<TSampleKind>(QStringLiteral("TSampleKind"),
                                  {QStringLiteral("skPlain"), QStringLiteral("skCovered"), QStringLiteral("skTank")});
    using C = TSampleConsignee;
    // Attr and Public apply to the field named just before them. Internal is thus the one public
    // field here, and the tests expect it to be neither copied nor pasted.
    ClassRegistrar<C>()
        .Field<QString>(QStringLiteral("Name"), &C::Name)
        .Attr<MaxLengthInfoAttribute>(30)
        .Field<QString>(QStringLiteral("City"), &C::City)
        .Field<int32_t>(QStringLiteral("Code"), &C::Code)
        .Field<double>(QStringLiteral("Rate"), &C::Rate)
        .Field<TDateTime>(QStringLiteral("Since"), &C::Since)
        .Field<bool>(QStringLiteral("Active"), &C::Active)
        .Field<TSampleKind>(QStringLiteral("Kind"), &C::Kind)
        .Field<QString>(QStringLiteral("Internal"), &C::Internal)
        .Public();
    THbBoundObject::RegisterFactory<C>();

    using W = TSampleWagon;
    ClassRegistrar<W>()
        .Field<QString>(QStringLiteral("Number"), &W::Number)
        .Attr<DataWagonNum>()
        .Attr<ColumnDataAttribute>()
        .Field<int32_t>(QStringLiteral("MassNetto"), &W::MassNetto)
        .Attr<ColumnDataAttribute>()
        .Field<double>(QStringLiteral("Load"), &W::Load)
        .Attr<ColumnDataAttribute>()
        .Field<QString>(QStringLiteral("Notes"), &W::Notes)
        .Attr<PasteDefaultProp>()
        .Attr<ColumnDataAttribute>()
        .Field<QString>(QStringLiteral("Owner"), &W::Owner)
        .Attr<ColumnDataAttribute>()
        .Field<QString>(QStringLiteral("Secret"), &W::Secret)
        .Attr<PasteSkip>()
        .Field<QString>(QStringLiteral("Marker"), &W::Marker)
        .Public()
        .Attr<ColumnDataAttribute>();
    {
        // Seals is a list of texts without a row class, so its type is described by hand with an
        // element type, and the Texts and SetTexts functions read and write the whole list at
        // once.
        auto* ti = new TypeInfo;
        ti->Name = QStringLiteral("TArray<string>");
        ti->Kind = tkDynArray;
        ti->ElementType = TypeInfoOf<QString>::Get();
        PropertyInfo& p = W::StaticClass()->AddProperty(QStringLiteral("Seals"), ti);
        auto a = std::make_shared<THbArrayPropertyAccess>();
        a->Texts = [](const TObject* o) { return static_cast<const W*>(o)->Seals; };
        a->SetTexts = [](TObject* o, const QStringList& t) { static_cast<W*>(o)->Seals = t; };
        p.Attributes.push_back(a);
    }
    THbBoundObject::RegisterFactory<W>();

    using D = TSampleDocument;
    // Consignee is registered with a getter alone: a paste changes the fields of the existing
    // object instead of replacing it.
    ClassRegistrar<D>().Field<QString>(QStringLiteral("Title"), &D::Title).Property<TSampleConsignee*>(
        QStringLiteral("Consignee"), &D::GetConsignee);
    {
        auto* ti = new TypeInfo;
        ti->Name = QStringLiteral("TArray<TSampleWagon>");
        ti->Kind = tkDynArray;
        // ClassType rather than ElementType marks this array as one of objects, so Items and
        // SetItems are supplied here in place of the text functions.
        ti->ClassType = W::StaticClass();
        PropertyInfo& p = D::StaticClass()->AddProperty(QStringLiteral("Wagons"), ti);
        auto a = std::make_shared<THbArrayPropertyAccess>();
        a->Items = [](const TObject* o) {
            QList<TObject*> r;
            for (TSampleWagon* w : static_cast<const D*>(o)->Wagons)
                r << w;
            return r;
        };
        // Goes through SetWagons, which stores clones; the rows passed in remain the caller's.
        a->SetItems = [](TObject* o, const QList<TObject*>& rows) { static_cast<D*>(o)->SetWagons(rows); };
        p.Attributes.push_back(a);
    }
    THbBoundObject::RegisterFactory<D>();
}

inline bool EnsureGuiApp()
{
    // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so both
    // must be static.
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        // The platform plugin is chosen while the application object is constructed, so the
        // variable has to be set first. Offscreen lets the tests run without a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);  // never destroyed: Qt's statics may be gone by then
    }
    // False when the process already has a plain QCoreApplication, which offers no clipboard.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}
