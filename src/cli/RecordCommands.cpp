// velmaro-cli show and write: a record read as the program reads it, or saved as its Save does.
#include "cli/Commands.h"
#include "cli/RecordJson.h"

#include "platform/FileSystem.h"
#include "record/RecordFields.h"
#include "record/RecordFile.h"

#include <iostream>
#include <iterator>

using nlohmann::json;

namespace velmaro::cli {

namespace {

// The stderr explanation for an outcome other than Loaded. It returns an empty string for a value
// outside the listed enumerators.
const char *outcomeExplanation(LoadOutcome outcome)
{
    switch (outcome) {
    case LoadOutcome::Loaded: return "loaded";
    case LoadOutcome::NoFile: return "there is no file at this path";
    case LoadOutcome::Unreadable: return "the file cannot be read or is not well-formed XML";
    case LoadOutcome::NoElement: return "the file holds no XML element";
    case LoadOutcome::IncompatibleVersion: return kIncompatibleVersionText;
    }
    return "";
}

void printField(const char *label, const std::string &value)
{
    std::cout << label << ": " << value << '\n';
}

// Breeding and medical rows print one per line, with their cells joined by " | ". The notes style
// follows on one line.
void printRecord(const DogRecord &r)
{
    // The values as the Main page shows them, in its order, each under its label without the colon;
    // the date of neutering or spaying is named for the dog's sex.
    for (const RecordTextField *field : recordFieldsInPageOrder()) {
        std::string label = field->label;
        // Only the DateOfNorS label is replaced, and only when sexRulesFor knows the record's
        // Gender. Every other field keeps its own label.
        if (const SexRules *rules = sexRulesFor(r.Gender); rules && field->member == &DogRecord::DateOfNorS)
            label = rules->dateOfNorSLabel;
        // The label's trailing colon is dropped because printField adds ": " itself.
        if (!label.empty() && label.back() == ':')
            label.pop_back();
        printField(label.c_str(), r.*field->member);
    }
    std::cout << "Breeding rows: " << r.Breeding.size() << '\n';
    for (const BreedingRow &row : r.Breeding)
        std::cout << "  " << row.BredDate << " | " << row.WithWhom << " | " << row.BornDate << " | "
                  << row.OwnedByOrLitterNumber << " | " << row.Puppies << '\n';
    std::cout << "Medical rows: " << r.Medical.size() << '\n';
    for (const MedicalRow &row : r.Medical)
        std::cout << "  " << row.DA2PLPLUSP << " | " << row.Rabies << " | " << row.Deworming << " | "
                  << row.GeneticScreening << " | " << row.Other << '\n';
    printField("Notes", r.Notes);
    std::cout << "Notes style: " << r.Style.FontName << ", colour " << r.Style.FontColor << ", size "
              << r.Style.FontSize << ", style " << r.Style.FontStyle << ", background " << r.Style.BackColor << '\n';
}

} // namespace

// The path and --json may come in either order. A second path, or any other word starting with
// '-', is a usage error. A lone "-" is taken as the path.
int runShow(const Arguments &args)
{
    std::string path;
    bool asJson = false;
    for (const std::string &arg : args) {
        if (arg == "--json")
            asJson = true;
        else if (path.empty() && !(arg.size() > 1 && arg[0] == '-'))
            path = arg;
        else {
            std::cerr << "velmaro-cli show: unexpected argument '" << arg << "'\n"
                      << "usage: velmaro-cli show FILE.dg4 [--json]\n";
            return kExitUsage;
        }
    }
    if (path.empty()) {
        std::cerr << "usage: velmaro-cli show FILE.dg4 [--json]\n";
        return kExitUsage;
    }

    const RecordLoad load = readRecordFile(path);
    // The record is printed whatever the outcome, so whatever was read stays visible even when the
    // load failed.
    if (asJson) {
        const json out{{"outcome", outcomeName(load.outcome)}, {"errors", load.errors},
                       {"record", recordToJson(load.record)}};
        std::cout << out.dump(2, ' ', false, json::error_handler_t::replace) << '\n';
    } else {
        std::cout << "Outcome: " << outcomeName(load.outcome) << '\n';
        for (const std::string &line : load.errors)
            std::cout << "Not loaded: " << line << '\n';
        printRecord(load.record);
    }
    // A failed load still exits with kExitFailed after the output above. For an Unreadable file,
    // the explanation also carries fileReadProblem's reason when it has one.
    if (load.outcome != LoadOutcome::Loaded) {
        std::cerr << "velmaro-cli: " << path << ": " << outcomeExplanation(load.outcome);
        const std::string why = load.outcome == LoadOutcome::Unreadable ? fileReadProblem(path) : std::string();
        std::cerr << (why.empty() ? "" : ": ") << why << '\n';
        return kExitFailed;
    }
    // A load that lost some values still exits ok; only the count of lost values goes to stderr.
    if (!load.errors.empty())
        std::cerr << "velmaro-cli: " << path << ": " << load.errors.size() << " value(s) could not be loaded\n";
    return kExitOk;
}

// The command takes exactly one argument, which must not start with '-'. The record comes from
// stdin, read to its end.
int runWrite(const Arguments &args)
{
    if (args.size() != 1 || args[0].empty() || args[0][0] == '-') {
        std::cerr << "usage: velmaro-cli write OUT.dg4 < record.json\n";
        return kExitUsage;
    }
    const std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    json in;
    try {
        in = json::parse(input);
    } catch (const json::parse_error &e) {
        std::cerr << "velmaro-cli write: bad JSON: " << e.what() << '\n';
        return kExitUsage;
    }
    // The whole output of "show --json" is taken too: its record is written.
    if (in.is_object() && in.contains("record") && in.size() <= 3) {
        bool showOutput = true;
        for (const auto &[key, value] : in.items())
            showOutput = showOutput && (key == "record" || key == "outcome" || key == "errors");
        if (showOutput)
            in = in["record"];
    }
    DogRecord record;
    std::string error;
    // A JSON value that is wrong or refused is a usage error; only a failed save exits with
    // kExitFailed.
    if (!recordFromJson(in, record, error)) {
        std::cerr << "velmaro-cli write: " << error << '\n';
        return kExitUsage;
    }
    const SaveResult result = saveRecordFile(args[0], record);
    if (!result.ok()) {
        std::cerr << "velmaro-cli write: " << args[0] << ": the record could not be saved: " << result.detail << '\n';
        return kExitFailed;
    }
    return kExitOk;
}

} // namespace velmaro::cli
