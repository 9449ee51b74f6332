// Carrier-XML binding: a domestic note with 10 and 1,000 wagons (each with
// its flags, number, masses, one cargo with its commodity and two seals),
// written through the binding with creation on demand and read back, each
// beside the same work done directly on pugixml (x_pugixml: ours / pugixml).
// Reading by index in order costs one step an item, as a list keeps its last
// position while the tree's structure is unchanged.

#include "RefPair.h"
#include "enote/recognition/CarrierXmlSettings.h"
#include "enote/model/xml/HbELPPKPCargo.DataBind.Country.h"
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

using namespace XmlDom;
namespace C = HbELPPKPCargo::DataBind::Country;

namespace {

// The index is padded with zeros to five digits, so Num(7) gives "315129700007". Numbers keep
// twelve characters up to index 99999, which the readers' sums rely on in the worked figures
// below.
QString Num(int i) { return QStringLiteral("3151297%1").arg(i, 5, 10, QLatin1Char('0')); }

// Builds the whole document through the binding and returns its bytes. These bytes are also the
// input of the read benchmarks, so a change to the content here must be matched by the paths that
// ReadPugi() and LoadReadSavePugi() walk.
QByteArray WriteOurs(int wagons)
{
    auto doc = NewXMLDocument();
    auto root = C::GetCountryShipment(doc, TDataBindingOptions{dboAutoCreateNodes});
    root->GetShipmentBaseInfo()->SetKind(QStringLiteral("country"));
    auto list = root->GetWagons();
    for (int i = 0; i < wagons; ++i) {
        auto w = list->Add();
        w->SetTareByClient(QStringLiteral("N"));
        w->SetProtective(QStringLiteral("N"));
        w->SetNumber(Num(i));
        // The mass differs from wagon to wagon (56000, 56001, ...), so a reader that skips one
        // wagon or reads another twice ends with a different sum.
        w->SetMass(56000 + i);
        w->SetMaxWeight(QStringLiteral("22,5"));
        w->SetAxis(4);
        auto cargo = w->GetCargo()->Add();
        auto c = cargo->GetCommodity();
        c->SetNHM(QStringLiteral("2701120000"));
        c->SetNHMName(QStringLiteral("Węgiel kamienny energetyczny"));
        cargo->SetMassDeclareByConsignor(QStringLiteral("56000"));
        auto seals = w->GetSeal();
        for (int s = 0; s < 2; ++s) {
            auto seal = seals->Add();
            seal->SetNumber(QStringLiteral("PKP%1").arg(s));
            // The ampersand has to be written as an entity in XML, so both writers also pay for
            // escaping.
            seal->SetSigns(QStringLiteral("A&B"));
        }
    }
    return doc->SaveToBytes();
}

// pugixml keeps an element's text in a child node of its own, so one field costs two nodes.
// set_value() copies the string, which lets the temporary UTF-8 array die at the end of the
// statement.
void Set(pugi::xml_node parent, const char* name, const QString& value)
{
    parent.append_child(name).append_child(pugi::node_pcdata).set_value(value.toUtf8().constData());
}

QByteArray WritePugi(int wagons)
{
    pugi::xml_document doc;
    // pugixml does no namespace processing: the prefix is simply part of the element's name, and
    // the declaration is an ordinary attribute.
    auto root = doc.append_child("tns:shipment");
    root.append_attribute("xmlns:tns") = HbELPPKPCargo::ELPNamespaceURI().toUtf8().constData();
    Set(root.append_child("shipmentBaseInfo"), "kind", QStringLiteral("country"));
    auto list = root.append_child("wagons");
    for (int i = 0; i < wagons; ++i) {
        auto w = list.append_child("wagon");
        Set(w, "tareByClient", QStringLiteral("N"));
        Set(w, "protective", QStringLiteral("N"));
        Set(w, "number", Num(i));
        Set(w, "mass", QString::number(56000 + i));
        Set(w, "maxWeight", QStringLiteral("22,5"));
        Set(w, "axis", QString::number(4));
        auto cargo = w.append_child("cargo");
        auto c = cargo.append_child("commodity");
        Set(c, "NHM", QStringLiteral("2701120000"));
        Set(c, "NHMName", QStringLiteral("Węgiel kamienny energetyczny"));
        Set(cargo, "massDeclareByConsignor", QStringLiteral("56000"));
        for (int s = 0; s < 2; ++s) {
            auto seal = w.append_child("seal");
            Set(seal, "number", QStringLiteral("PKP%1").arg(s));
            Set(seal, "signs", QStringLiteral("A&B"));
        }
    }
    // pugixml hands over its output in pieces as its buffer fills, so each piece is appended to
    // what came before.
    struct W : pugi::xml_writer {
        QByteArray out;
        void write(const void* d, size_t n) override { out.append(static_cast<const char*>(d), qsizetype(n)); }
    } w;
    // Raw format leaves out indentation and line breaks. The byte order mark is asked for and the
    // XML declaration suppressed.
    doc.save(w, "", pugi::format_raw | pugi::format_no_declaration | pugi::format_write_bom, pugi::encoding_utf8);
    return w.out;
}

// Adds up numbers and text lengths, so that the result can be checked against ReadPugi(). The
// first wagon gives 56000 + 4 + 12 + 1, then 28 for the commodity name and 2 for the seals: 56047.
// Each further wagon adds one more than the last, so ten wagons give 560515.
int64_t ReadOurs(const QByteArray& bytes)
{
    auto doc = NewXMLDocument();
    doc->LoadFromBytes(bytes);
    auto list = C::GetCountryShipment(doc)->GetWagons();
    int64_t sum = 0;
    IPtr<C::IXMLWagonType> w;
    // w starts empty and carries the position from one call to the next, so it must not be
    // reassigned inside the loop.
    while (list->GetNextChild(w)) {
        sum += w->GetMass() + w->GetAxis() + w->GetNumber().size() + w->GetProtective().size();
        // Items(0) needs a wagon with at least one cargo; WriteOurs() adds exactly one to each.
        sum += w->GetCargo()->Items(0)->GetCommodity()->GetNHMName().size();
        sum += w->GetSeal()->Count();
    }
    return sum;
}

int64_t ReadPugi(const QByteArray& bytes)
{
    pugi::xml_document doc;
    // Comments are kept as nodes, which pugixml's default parsing would drop. The encoding is
    // detected from the bytes themselves.
    doc.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default | pugi::parse_comments, pugi::encoding_auto);
    int64_t sum = 0;
    // document_element() finds the root whatever its prefix. A missing element yields an empty
    // handle in pugixml, and its text reads as an empty string, so a wrong path shows up as a
    // smaller sum and not as a crash.
    for (auto w : doc.document_element().child("wagons").children("wagon")) {
        sum += QString::fromUtf8(w.child("mass").text().get()).trimmed().toLongLong();
        sum += QString::fromUtf8(w.child("axis").text().get()).trimmed().toLongLong();
        sum += QString::fromUtf8(w.child("number").text().get()).size();
        sum += QString::fromUtf8(w.child("protective").text().get()).size();
        // The length is taken after conversion to QString, in UTF-16 units: the name has 28 of
        // them but 29 bytes in UTF-8, because of the "ę".
        sum += QString::fromUtf8(w.child("cargo").child("commodity").child("NHMName").text().get()).size();
        int seals = 0;
        for (auto s = w.child("seal"); s; s = s.next_sibling("seal"))
            ++seals;
        sum += seals;
    }
    return sum;
}

void BM_CarrierXmlWrite(benchmark::State& state)
{
    const int wagons = int(state.range(0));
    TRefPair pair(state);
    for (auto _ : state) {
        pair.Ours([&] { benchmark::DoNotOptimize(WriteOurs(wagons)); });
        pair.Reference([&] { benchmark::DoNotOptimize(WritePugi(wagons)); });
    }
    pair.Report("pugixml");
    // The rate is the wagon count times the iterations over the measured time, which under manual
    // timing is our half alone. A mean of 2 ms for 1,000 wagons gives 500,000 a second.
    state.counters["wagons/s"] = benchmark::Counter(double(wagons), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_CarrierXmlRead(benchmark::State& state)
{
    const int wagons = int(state.range(0));
    const QByteArray bytes = WriteOurs(wagons);
    // One untimed pass through both readers proves that they see the same content before their
    // times are compared. The early return leaves the benchmark without counters.
    if (ReadOurs(bytes) != ReadPugi(bytes)) {
        state.SkipWithError("the two readers disagree");
        return;
    }
    TRefPair pair(state);
    for (auto _ : state) {
        pair.Ours([&] { benchmark::DoNotOptimize(ReadOurs(bytes)); });
        pair.Reference([&] { benchmark::DoNotOptimize(ReadPugi(bytes)); });
    }
    pair.Report("pugixml");
    state.counters["wagons/s"] = benchmark::Counter(double(wagons), benchmark::Counter::kIsIterationInvariantRate);
}

// A note as a user opens, reads and stores it: load, read every wagon, save.
QByteArray LoadReadSaveOurs(const QByteArray& bytes, int64_t& sum)
{
    auto doc = NewXMLDocument();
    doc->LoadFromBytes(bytes);
    auto list = C::GetCountryShipment(doc)->GetWagons();
    IPtr<C::IXMLWagonType> w;
    while (list->GetNextChild(w)) {
        sum += w->GetMass() + w->GetAxis() + w->GetNumber().size() + w->GetProtective().size();
        sum += w->GetCargo()->Items(0)->GetCommodity()->GetNHMName().size();
        sum += w->GetSeal()->Count();
    }
    return doc->SaveToBytes();
}

// The counterpart of LoadReadSaveOurs(): the same fields are added to sum, and the save uses the
// same options as WritePugi(). The sum is added to, not reset, so the caller has to start it at
// zero.
QByteArray LoadReadSavePugi(const QByteArray& bytes, int64_t& sum)
{
    pugi::xml_document doc;
    doc.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default | pugi::parse_comments, pugi::encoding_auto);
    for (auto w : doc.document_element().child("wagons").children("wagon")) {
        sum += QString::fromUtf8(w.child("mass").text().get()).trimmed().toLongLong();
        sum += QString::fromUtf8(w.child("axis").text().get()).trimmed().toLongLong();
        sum += QString::fromUtf8(w.child("number").text().get()).size();
        sum += QString::fromUtf8(w.child("protective").text().get()).size();
        sum += QString::fromUtf8(w.child("cargo").child("commodity").child("NHMName").text().get()).size();
        int seals = 0;
        for (auto s = w.child("seal"); s; s = s.next_sibling("seal"))
            ++seals;
        sum += seals;
    }
    struct W : pugi::xml_writer {
        QByteArray out;
        void write(const void* d, size_t n) override { out.append(static_cast<const char*>(d), qsizetype(n)); }
    } out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration | pugi::format_write_bom, pugi::encoding_utf8);
    return out.out;
}

void BM_CarrierXmlLoadReadSave(benchmark::State& state)
{
    const int wagons = int(state.range(0));
    const QByteArray bytes = WriteOurs(wagons);
    int64_t a = 0, b = 0;
    // Both variants run once untimed, each with a sum of its own, because the timed loop below
    // lets them share one.
    LoadReadSaveOurs(bytes, a);
    LoadReadSavePugi(bytes, b);
    if (a != b) {
        state.SkipWithError("the two readers disagree");
        return;
    }
    TRefPair pair(state);
    for (auto _ : state) {
        int64_t sum = 0;
        pair.Ours([&] { benchmark::DoNotOptimize(LoadReadSaveOurs(bytes, sum)); });
        pair.Reference([&] { benchmark::DoNotOptimize(LoadReadSavePugi(bytes, sum)); });
    }
    // The goal of 1 means that ours may take at most as long as pugixml.
    pair.ReportPairs("pugixml", 1);
    state.counters["wagons/s"] = benchmark::Counter(double(wagons), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_CarrierXmlReadByIndex(benchmark::State& state)
{
    const int wagons = int(state.range(0));
    auto doc = NewXMLDocument();
    // Writing and loading happen once, outside the timing; the loop measures access by index
    // alone, including the Count() call of each step.
    doc->LoadFromBytes(WriteOurs(wagons));
    auto list = C::GetCountryShipment(doc)->GetWagons();
    for (auto _ : state) {
        int64_t sum = 0;
        for (int i = 0; i < list->Count(); ++i)
            sum += list->Items(i)->GetMass();
        benchmark::DoNotOptimize(sum);
    }
    state.counters["wagons/s"] = benchmark::Counter(double(wagons), benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

// Manual time is needed wherever TRefPair is used: its Ours() reports the iteration's time, and
// the reference's share would otherwise be counted in. The read by index has no reference and
// keeps the normal clock.
BENCHMARK(BM_CarrierXmlWrite)->Arg(10)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CarrierXmlRead)->Arg(10)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CarrierXmlLoadReadSave)->Arg(10)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CarrierXmlReadByIndex)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);
