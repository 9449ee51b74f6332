// The domestic transfer: a note of 1 and of 99 wagons, each with five
// commodities of two packages, a seal and a technical protection, exported
// to carrier XML and imported back into a new note. The export runs beside
// the same document written directly on pugixml, the import beside a
// pugixml parse that reads the same values (x_pugixml: ours / pugixml; the
// import's reference builds no note). The goal: 99 wagons each way in under
// 50 ms.

#include "RefPair.h"
#include "enote/model/transfer/uELPCountry.Transfer.h"
#include "enote/recognition/CarrierXmlSettings.h"
#include "platform/di/Container.h"
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

namespace {

// The flag is set before the registrations, so later calls return at once. Both benchmarks call
// this first, since the export and import processes are looked up by name among the registered
// services.
void Register()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterELPCountryModelTypes();
    RegisterELPCountryTransferServices();
    GlobalContainer().RegisterInstance<IQDELPTransferOptions>(ELPTransferOptionsDefaults());
}

// Fills the given note in place with fixed values that depend only on the loop indexes, so every
// run with the same wagon count works on the same data.
void Fill(TELPCountryData& note, int wagons)
{
    note.Consignor()->SetName(QStringLiteral("Kopalnia Węgla Kamiennego"));
    note.Consignee()->SetName(QStringLiteral("Elektrownia Połaniec"));
    note.Stations()->Despatch()->SetCode(QStringLiteral("012345"));
    note.Stations()->Destination()->SetCode(QStringLiteral("054321"));
    for (int i = 0; i < wagons; ++i) {
        auto* w = new TELPCountryWagon;
        w->SetOrderId(i + 1);
        note.WagonsList().Add(w);
        // The index is padded to five digits: i = 7 gives 315129700007, and the mass two lines on
        // becomes 22007.
        w->SetNumber(QStringLiteral("3151297%1").arg(i, 5, 10, QLatin1Char('0')));
        w->SetMass(22000 + i);
        w->SetMaxWeight(22.5);
        w->SetAxis(4);
        w->SetLoadLength(13.5);
        for (int k = 0; k < 5; ++k) {
            auto* c = new TELPCountryWagonCommodity;
            // The new commodity is tied to its wagon here and by no other call, as each package
            // below is tied to its commodity.
            c->SetMaster(w);
            c->SetNHM(QStringLiteral("2701%1").arg(k, 4, 10, QLatin1Char('0')));
            c->SetNHMName(QStringLiteral("Węgiel kamienny, sortyment %1").arg(k));
            c->SetMassDeclareByConsignor(10000 + k);
            for (int p = 0; p < 2; ++p) {
                auto* pk = new TELPCountryWagonPackage;
                pk->SetMaster(c);
                pk->SetAmount(p + 1);
                pk->SetCargoKind(QStringLiteral("BX"));
            }
        }
        auto* tp = new TELPCountryTechnicalProtection;
        tp->SetMaster(w);
        tp->SetProtectionCode(QStringLiteral("K"));
        tp->SetAmount(2);
        tp->SetMass(12.5);
        w->SealsAdd(QStringLiteral("PL 1"), 2, QString());
    }
}

// Appends an element holding one text node. pugixml copies the string, so the temporary UTF-8
// buffer need only last for this statement.
void Text(pugi::xml_node parent, const char* name, const QString& value)
{
    parent.append_child(name).append_child(pugi::node_pcdata).set_value(value.toUtf8().constData());
}

// The same document as the export writes, on pugixml.
QByteArray ExportPugi(TELPCountryData& note)
{
    pugi::xml_document doc;
    auto root = doc.append_child("tns:shipment");
    root.append_attribute("xmlns:tns") = HbELPPKPCargo::ELPNamespaceURI().toUtf8().constData();
    auto info = root.append_child("shipmentBaseInfo");
    Text(info, "group", QStringLiteral("False"));
    Text(info, "kind", QStringLiteral("country"));
    Text(info, "type", QStringLiteral("WAGON"));
    Text(info.append_child("consignor"), "name", note.Consignor()->Name());
    Text(info.append_child("consignee"), "name", note.Consignee()->Name());
    Text(info.append_child("dispatchStation"), "stationCode", note.Stations()->Despatch()->Code());
    Text(info.append_child("destinationStation"), "stationCode", note.Stations()->Destination()->Code());
    Text(info, "registrationMethod", QStringLiteral("X"));
    auto wagons = root.append_child("wagons");
    for (TELPCountryWagon* w : note.WagonsList()) {
        auto x = wagons.append_child("wagon");
        Text(x, "tareByClient", w->TareByClient() ? QStringLiteral("T") : QStringLiteral("N"));
        Text(x, "protective", w->Protective() ? QStringLiteral("T") : QStringLiteral("N"));
        Text(x, "number", w->Number());
        Text(x, "mass", QString::number(w->Mass()));
        Text(x, "maxWeight", ELPFormatGeneral(w->MaxWeight()));
        Text(x, "axis", QString::number(w->Axis()));
        Text(x, "loadLength", ELPFormatLength(w->LoadLength()));
        for (TELPCountryWagonCommodity* c : w->Commodity()) {
            auto cargo = x.append_child("cargo");
            auto cx = cargo.append_child("commodity");
            Text(cx, "NHM", NHMCodeExport(c->NHM()));
            Text(cx, "NHMName", c->NHMName());
            // n counts the packages really written, and the loop after this one pads the cargo to
            // four package elements. Two packages leave n = 2, so two more follow with amount 0
            // and no cargoKind; with four or more nothing is added.
            int n = 0;
            for (TELPCountryWagonPackage* p : c->Packages()) {
                auto px = cargo.append_child("package");
                Text(px, "amount", QString::number(p->Amount()));
                Text(px, "cargoKind", p->CargoKind());
                ++n;
            }
            for (; n < 4; ++n)
                Text(cargo.append_child("package"), "amount", QStringLiteral("0"));
            // The mass is written after the padding, so it follows the package elements inside
            // cargo.
            Text(cargo, "massDeclareByConsignor", QString::number(c->MassDeclareByConsignor()));
        }
        for (TELPCountryTechnicalProtection* tp : w->TechnicalProtection()) {
            auto tx = x.append_child("technicalProtection");
            Text(tx, "protectionCode", tp->ProtectionCode());
            Text(tx, "amount", QString::number(tp->Amount()));
            Text(tx, "mass", ELPFormatFloat1(tp->Mass()));
        }
        for (TELPCountryWagonSeal* s : w->Seals()) {
            auto sx = x.append_child("seal");
            Text(sx, "number", QString::number(s->Amount()));
            Text(sx, "signs", s->Signs());
        }
    }
    Text(root.append_child("paying"), "code", QString::number(note.Paying()->Code()));
    root.append_child("statements");
    root.append_child("attachments");
    // pugixml hands its output over in chunks and may call write many times, so each call appends.
    struct W : pugi::xml_writer {
        QByteArray out;
        void write(const void* d, size_t n) override { out.append(static_cast<const char*>(d), qsizetype(n)); }
    } w;
    // Raw format leaves out indentation and line breaks; the output starts with a byte order mark
    // and has no XML declaration.
    doc.save(w, "", pugi::format_raw | pugi::format_no_declaration | pugi::format_write_bom, pugi::encoding_utf8);
    return w.out;
}

// Every value the import reads of the wagons, summed.
int64_t ImportPugi(const QByteArray& bytes)
{
    pugi::xml_document doc;
    // load_buffer parses a copy of its own, so the same bytes serve every iteration. The encoding
    // is detected from the data, which covers a leading byte order mark.
    doc.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default | pugi::parse_comments, pugi::encoding_auto);
    int64_t sum = 0;
    // Each text is decoded into a QString, so the cost of going from UTF-8 to UTF-16 is counted
    // too. An absent child reads as an empty string and adds 0.
    const auto size = [](pugi::xml_node n, const char* name) { return QString::fromUtf8(n.child(name).text().get()).size(); };
    for (auto w : doc.document_element().child("wagons").children("wagon")) {
        sum += size(w, "number") + size(w, "tareByClient") + size(w, "maxWeight") + size(w, "loadLength");
        // Numbers are converted as well as read: a mass of 22007 adds 22007, not its length. Text
        // that is no number adds 0.
        sum += QString::fromUtf8(w.child("mass").text().get()).toInt();
        for (auto c : w.children("cargo")) {
            sum += size(c.child("commodity"), "NHM") + size(c.child("commodity"), "NHMName");
            for (auto p : c.children("package"))
                sum += QString::fromUtf8(p.child("amount").text().get()).toInt() + size(p, "cargoKind");
        }
        for (auto s : w.children("seal"))
            sum += size(s, "signs");
    }
    // The sum has no meaning of its own; it makes the result depend on every value read, so the
    // compiler cannot drop the reads.
    return sum;
}

// The process is looked up by name on every call, so that lookup is part of the export's measured
// time. Register must have run before.
QByteArray ExportOurs(TELPCountryData& note)
{
    TMemoryStream s;
    ServiceLocator::GetService<IELPExportProcess>(ELPCountryExportProcessName)->Execute(s, &note, srmFile, false);
    return s.Data();
}

// The note is filled once, before the loop, and both sides export that same object, so building it
// is in neither figure.
void BM_ELPCountryExport(benchmark::State& state)
{
    Register();
    TELPCountryData note;
    Fill(note, int(state.range(0)));
    TRefPair pair(state);
    for (auto _ : state) {
        pair.Ours([&] { benchmark::DoNotOptimize(ExportOurs(note)); });
        pair.Reference([&] { benchmark::DoNotOptimize(ExportPugi(note)); });
    }
    pair.Report("pugixml");
    state.counters["wagons"] = double(state.range(0));
}

// The input comes from our own export, made once before the loop, so both sides read identical
// bytes and the import depends on the export working.
void BM_ELPCountryImport(benchmark::State& state)
{
    Register();
    TELPCountryData note;
    Fill(note, int(state.range(0)));
    const QByteArray bytes = ExportOurs(note);
    // Unlike the export, the process is resolved once here and reused, so the lookup stays out of
    // the measured time.
    IPtr<IELPImportProcess> import = ServiceLocator::GetService<IELPImportProcess>(ELPCountryImportProcessName);
    TRefPair pair(state);
    for (auto _ : state) {
        pair.Ours([&] {
            auto doc = XmlDom::NewXMLDocument();
            doc->LoadFromBytes(bytes);
            // The pointer starts as null and is filled by Execute; the note it then holds belongs
            // to this lambda.
            TELPDocumentData* data = nullptr;
            import->Execute(doc, data);
            benchmark::DoNotOptimize(data);
            // Deleting inside the lambda keeps notes from piling up over the iterations, but it
            // also puts their destruction into our side of the ratio. The reference has no such
            // cost.
            delete data;
        });
        pair.Reference([&] { benchmark::DoNotOptimize(ImportPugi(bytes)); });
    }
    pair.Report("pugixml");
    state.counters["wagons"] = double(state.range(0));
}

} // namespace

// With manual time the library reports the durations handed to it instead of the wall time of the
// loop, which also contains the pugixml run.
BENCHMARK(BM_ELPCountryExport)->Arg(1)->Arg(99)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ELPCountryImport)->Arg(1)->Arg(99)->UseManualTime()->Unit(benchmark::kMillisecond);
