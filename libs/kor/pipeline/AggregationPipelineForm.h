// The model behind a MongoDB aggregation pipeline designer: its stages
// (operator, MQL body, enabled), the source collection it reads, the
// previews of the source sample, of each stage and of the whole pipeline,
// the stage diagram's state, and pipeline scripts read and written as text.
//
// Stage bodies and scripts are JSON read as data: nothing in them is run
// or evaluated here; the server runs the stages. A script is an array of
// stage documents, bare or inside "db.<collection>.aggregate(...)" or
// "db.getCollection("<collection>").aggregate(...)", where a document of
// run options may follow the array.
//
// What happens is told through the poster the owner gives (the pipeline
// notifications): stage inserted, order and selection changes, MQL and
// control updates, modified, and a preview's start, one result per node
// (the source first, as -1) and its end.
//
// Previews: preview() runs on the caller's thread and returns when the run
// is over or stop() was called from another thread; the server work runs on
// a thread of the run's own, so that a stopped preview ends at once even
// while the server is still answering.
//
// Every member may be called from any thread.
#pragma once

#include "drivers/Driver.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace korlib::pipeline {

// TZAPPreviewStatus.
enum class PreviewStatus : std::int32_t { Unknown = 0, Loading = 1, Success = 2, Fail = 3, Message = 4 };

// TCMAggregationPipelineSampleMode.
enum class SampleMode : std::int32_t { All = 0, First = 1, Random = 2 };

// TCMAggregateBuilderAssignStatus.
enum class AssignStatus : std::int32_t { Unknown = 0, Success = 1, FindDetected = 2, Fail = 3 };

// The stage-result record of "CMAggregationPipelineFormPreviewStageCompleted".
struct StageResultRecord {
    std::int32_t stageIndex = 0; // -1 for the source
    std::int32_t reserved = 0;
    const char *message = nullptr; // "OK" when a result is ready
};
static_assert(sizeof(StageResultRecord) == 16);

// The move record of "CMAggregationPipelineFormStageOrderChanged".
struct StageMoveRecord {
    std::int32_t from = 0;
    std::int32_t to = 0;
};

// A stage as the designer reads it.
struct StageInfo {
    std::string op;
    std::string mql;
    bool enabled = true;
    std::string parseError; // of the last parse of mql; empty when it parsed
    std::string previewMessage;
    PreviewStatus status = PreviewStatus::Unknown;
};

// The builder of a stage: its kind (the object kind of a match, project or
// sort stage, or of any other stage), the list the nested-list editor edits
// (a filter, projection or sort list; nil for another kind), and why the
// builder cannot show the stage's script (empty when it can).
struct StageBuilder {
    std::uint32_t kind = 0;
    void *list = nullptr;
    std::string message;
};

// Where a pipeline reads from: a connection to open for each preview run,
// and the database and collection.
struct Source {
    std::function<std::unique_ptr<drivers::DriverConnection>(drivers::Status &)> open;
    std::string database;
    std::string collection;
};

// What the server is asked beside the stages whenever the pipeline runs;
// a script keeps them as the second argument of aggregate.
struct RunOptions {
    bool allowDiskUse = false;
    std::int32_t maxTimeMS = 0; // 0: no limit
    bool operator==(const RunOptions &) const = default;
    // The options as a JSON document of those that are set; empty when none is.
    std::string json() const;
    // The options of a JSON document of known options only, each of its own
    // type; nullopt with the reason in message for any other text.
    static std::optional<RunOptions> fromJson(const std::string &text, std::string &message);
};

// The stage diagram's state, handed to the diagram view.
struct DiagramState {
    bool darkMode = false;
    bool hasPreviewControl = false;
    bool animating = false;
    std::string fontName;
    std::int32_t fontSize = 0;
    std::int32_t selected = -1; // a stage, -1 the source or nothing, -2 the output, -3 the options
};

// The largest script file read.
inline constexpr std::uintmax_t MaxScriptFileBytes = 4 * 1024 * 1024;
// The source documents a preview takes unless told otherwise.
inline constexpr std::int32_t DefaultSampleSize = 1000;
// The largest formatted script taken from the format routine.
inline constexpr std::size_t MaxFormattedScriptBytes = 64 * 1024 * 1024;
// The documents a stage's preview keeps.
inline constexpr std::uint64_t PreviewLimit = 1000;

class PipelineOptionsPanel;

class AggregationPipelineForm : public std::enable_shared_from_this<AggregationPipelineForm> {
public:
    using Poster = std::function<void(const char *notification, void *userInfo)>;
    // Called with one value; the answer comes back (the window asks its user).
    using AskFn = std::int32_t (*)(std::int32_t);
    // Writes at most capacity - 1 bytes and a zero into formatted; leaves it
    // untouched to keep the script.
    using FormatScriptFn = void (*)(void *uiForm, std::int64_t formID, const char *script, char *formatted,
                                    std::int64_t capacity);

    explicit AggregationPipelineForm(Poster poster);
    ~AggregationPipelineForm();
    AggregationPipelineForm(const AggregationPipelineForm &) = delete;
    AggregationPipelineForm &operator=(const AggregationPipelineForm &) = delete;

    void setSource(Source source);
    std::string database() const;
    // A saved pipeline names the database it reads, which may differ from
    // the one its holder opens with.
    void setDatabase(const std::string &database);
    std::string collection() const;
    void setCollection(const std::string &collection);
    void setSample(SampleMode mode, std::int32_t size);
    SampleMode sampleMode() const;
    std::int32_t sampleSize() const;
    RunOptions options() const;
    void setOptions(const RunOptions &options);
    // The root description of the options panel, made on first use with
    // its notifications going to context's observers; nil for a pipeline
    // that no shared pointer holds.
    void *optionsPanelRoot(const void *context);

    // --- Stages ---------------------------------------------------------------
    // Appends a stage; its index. An operator that is not "$" and a name is
    // refused (-1).
    std::int32_t addStage(const std::string &op, const std::string &mql, bool enabled);
    void deleteStage(std::int32_t index);
    void moveStage(std::int32_t from, std::int32_t to);
    void updateStageOp(std::int32_t index, const std::string &op);
    void setStageEnabled(std::int32_t index, bool enabled);
    // The stage's MQL as the control panel (the builder) holds it.
    void setStageControlMQL(std::int32_t index, const std::string &mql);
    // The stage's MQL as its object was given it; updateStageControlFromMQL
    // parses it into the builder.
    void setStageMQL(std::int32_t index, const std::string &mql);
    // The builder's text becomes the stage's MQL, in the pipeline's form.
    void updateStageMQLFromControl(std::int32_t index);
    // The stage's MQL (typed into the memo) is parsed into the builder; a
    // text that does not parse keeps its message as the stage's parse error.
    void updateStageControlFromMQL(std::int32_t index, std::optional<std::string> typed = std::nullopt);
    void resetPreviewStatusFrom(std::int32_t index);
    std::int32_t stageCount() const;
    // An opaque handle of the stage, alive while the stage is; nil for an
    // index that is not a stage.
    void *stageHandle(std::int32_t index) const;
    std::optional<StageInfo> stage(std::int32_t index) const;
    // The builder's MQL of a stage.
    std::string stageControlMQL(std::int32_t index) const;
    // A match, project or sort stage has a list builder: updateStageControlFromMQL
    // fills it from the stage's script, updateStageMQLFromControl writes the
    // script from it. A script the list cannot show leaves the list as it
    // was and says why. nullopt for an index that is not a stage.
    std::optional<StageBuilder> stageBuilder(std::int32_t index) const;

    // --- Scripts --------------------------------------------------------------
    // The enabled stages as a script, "db.getCollection(...).aggregate([...])".
    std::string obtainMQL() const;
    // The enabled stages as a JSON array of stage documents, what a node of
    // a data source runs; nullopt with the reason when a stage does not parse.
    std::optional<std::string> pipelineJson(std::string &error) const;
    // Reads a script into the stages (and collection); FindDetected for a
    // find() call, Fail for anything else that is not a pipeline script.
    AssignStatus assignScript(const std::string &script);
    // Reads a script; ask is called with the count of its stages and answers
    // 1 to add them after the pipeline's, 0 to replace the pipeline with
    // them, -1 to leave it. False with the reason when it is no script.
    bool importScript(const std::string &script, AskFn ask, std::string &error);
    bool loadFromFile(const std::string &path, std::string &error);
    // The script of a file; nullopt with the reason when it cannot be read.
    static std::optional<std::string> scriptOfFile(const std::string &path, std::string &error);

    // --- Previews ---------------------------------------------------------------
    // upToStage: a stage index, or -2 for the whole pipeline and its output.
    void preview(bool refreshSource, std::int32_t upToStage);
    // How the server would run the enabled stages over the whole
    // collection: its explain reply as JSON. Runs like preview(): on the
    // caller's thread until the reply comes or stop() is called; false with
    // the reason otherwise (also while a preview runs).
    bool explain(std::string &explained, std::string &error);
    void stop();
    // The window is gone: the run under way ends, and none starts later
    // (a worker that has not yet asked finds the pipeline closed).
    void close();
    // -1: the source sample. Nil when there is none.
    void *stagePreviewDataset(std::int32_t index) const;
    void *outputPreviewDataset() const;
    PreviewStatus outputStatus() const;
    PreviewStatus sourceStatus() const;
    std::string sourceMessage() const;

    // --- Diagram ------------------------------------------------------------------
    DiagramState diagram() const;
    // Opaque handles of the diagram's context and of the diagram, for the
    // diagram view; alive as long as the pipeline.
    void *diagramContextHandle() { return &m_diagramContext; }
    void *diagramHandle() { return &m_diagram; }
    void setDiagramDarkMode(bool dark);
    void setDiagramHasPreviewControl(bool has);
    void setDiagramFont(const std::string &name, std::int32_t size);
    void setDiagramAnimating(bool animating);
    // -1 selects none; a selection is passed on as it comes.
    void selectStage(std::int32_t index);
    // The diagram's own events.
    void stagePreviewClicked(std::int32_t index);
    void deleteKeyPressed();

    // The routine that formats a script, kept with the window it belongs to.
    void setFormatScriptCallback(void *uiForm, std::int64_t formID, FormatScriptFn callback);
    // The script as that routine gives it back: the script itself when no
    // routine is set or the routine keeps it. A buffer the text fills is
    // offered again, larger, so a long text is never cut; nullopt with the
    // reason when it outgrows the largest buffer. Call it on no thread the
    // routine waits for (it may run on the window's thread).
    std::optional<std::string> formatScript(const std::string &script, std::string &error) const;

private:
    struct Run;
    struct StageState;
    void post(const char *notification, void *userInfo = nullptr) const;
    void modified();
    static std::string stageDocument(const std::string &op, const std::string &body);
    static std::unique_ptr<StageState> makeStage(const std::string &op, const std::string &mql, bool enabled);
    // The stage's list for its operator, made anew, and filled from body.
    static void renewBuilder(StageState &stage);
    static void fillBuilder(StageState &stage, const std::string &body);
    // The steps of a preview: its run's steps and the nodes shown loading,
    // under the lock (false when no run may start); one node's result kept
    // and reported (false when it failed); the nodes the run did not reach.
    bool planPreview(const std::shared_ptr<Run> &run, std::vector<std::int32_t> &stagesRun, bool refreshSource,
                     std::int32_t upToStage);
    bool takePreviewResult(std::int32_t node, drivers::QueryResult &result);
    void finishPreview(const std::vector<std::int32_t> &stagesRun, std::size_t reported, bool failed);

    Poster m_poster;
    mutable std::mutex m_lock;
    Source m_source;
    SampleMode m_sampleMode = SampleMode::First;
    std::int32_t m_sampleSize = DefaultSampleSize;
    RunOptions m_options;
    std::shared_ptr<PipelineOptionsPanel> m_optionsPanel;
    void refreshOptionsPanel() const;
    std::vector<std::unique_ptr<StageState>> m_stages;
    void *m_sourceDataset = nullptr;
    void *m_outputDataset = nullptr;
    PreviewStatus m_sourceStatus = PreviewStatus::Unknown;
    PreviewStatus m_outputStatus = PreviewStatus::Unknown;
    std::string m_sourceMessage;
    DiagramState m_diagram;
    struct DiagramContext {
        AggregationPipelineForm *pipeline;
    } m_diagramContext{this};
    std::shared_ptr<Run> m_run; // the preview under way
    bool m_closed = false;
    void *m_formatForm = nullptr;
    std::int64_t m_formatFormID = 0;
    FormatScriptFn m_format = nullptr;
};

// The pipeline of a form service of the pipeline designer's type, and the
// holder (a MongoDB connection or database) that service works under; nil
// for any other service.
std::shared_ptr<AggregationPipelineForm> pipelineOfService(void *context, void *formService, void **holder = nullptr);
// Closes the pipeline of a form service that is going, when it has one.
void closePipelineOfService(const void *formService);

} // namespace korlib::pipeline
