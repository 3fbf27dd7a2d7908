#include "editors/code/codelang.h"

namespace codelang {
namespace {

// Primary (slot 0) and secondary (slot 1) word lists. Continuation literals start
// with a blank so that adjacent literals never glue two words together.
struct KeywordRow
{
    const char *language;
    const char *primary;
    const char *secondary;
};

constexpr KeywordRow kKeywordRows[] = {
    {"C++",
     "alignas alignof and and_eq asm bitand bitor break case catch class compl concept const"
     " consteval constexpr constinit const_cast continue co_await co_return co_yield decltype"
     " default delete do dynamic_cast else enum explicit export extern false for friend"
     " goto if inline mutable namespace new noexcept not not_eq nullptr operator"
     " or or_eq private protected public register reinterpret_cast requires return"
     " sizeof static static_assert static_cast struct switch template this thread_local throw"
     " true try typedef typeid typename union using virtual volatile while xor xor_eq",
     "auto bool char char8_t char16_t char32_t double float int long short signed unsigned void"
     " wchar_t size_t ssize_t intptr_t uintptr_t int8_t int16_t int32_t int64_t uint8_t uint16_t"
     " uint32_t uint64_t string wstring vector map set pair tuple shared_ptr unique_ptr"},
    {"JavaScript",
     "async await break case catch class const continue debugger default delete do else export"
     " extends false finally for from function get if import in instanceof let new null of"
     " return set static super switch this throw true try typeof var void while with yield"
     " as enum implements interface package private protected public abstract type declare"
     " namespace readonly keyof infer is satisfies override",
     "any unknown never void boolean number string object symbol bigint undefined NaN Infinity"
     " Promise Array Map Set Object Boolean Number String Symbol JSON Math console window"
     " document"},
    {"Java",
     "abstract assert break case catch class const continue default do else enum extends final"
     " finally for goto if implements import instanceof interface native new package private"
     " protected public return static strictfp super switch synchronized this throw throws"
     " transient try volatile while true false null var yield record sealed permits",
     "boolean byte char double float int long short void Boolean Byte Character Double Float"
     " Integer Long Short String Object Void List Map Set Optional Stream"},
    {"C#",
     "abstract as base break case catch checked class const continue default delegate do else"
     " enum event explicit extern false finally fixed for foreach goto if implicit in interface"
     " internal is lock namespace new null operator out override params private protected"
     " public readonly ref return sealed sizeof stackalloc static struct switch this throw true"
     " try typeof unchecked unsafe using virtual volatile while add and async await get init"
     " nameof not or partial record remove required scoped set value var when where with yield",
     "bool byte sbyte char decimal double float int uint long ulong short ushort string object"
     " void dynamic nint nuint Task IEnumerable List Dictionary"},
    {"Go",
     "break case chan const continue default defer else fallthrough for func go goto if import"
     " interface map package range return select struct switch type var",
     "bool string int int8 int16 int32 int64 uint uint8 uint16 uint32 uint64 uintptr byte rune"
     " float32 float64 complex64 complex128 error any true false iota nil append cap close"
     " complex copy delete imag len make new panic print println real recover"},
    {"Kotlin",
     "as break class continue do else false for fun if in interface is null object package"
     " return super this throw true try typealias typeof val var when while by catch"
     " constructor delegate dynamic field finally get import init param property set where"
     " abstract actual annotation companion const crossinline data enum expect external final"
     " infix inline inner internal lateinit noinline open operator out override private"
     " protected public reified sealed suspend tailrec vararg",
     "Int Long Short Byte Float Double Boolean Char String Unit Any Nothing Array List"
     " MutableList Map MutableMap Set Pair"},
    {"Swift",
     "associatedtype class deinit enum extension fileprivate func import init inout internal let"
     " open operator private protocol public rethrows static struct subscript typealias var"
     " break case continue default defer do else fallthrough for guard if in repeat return"
     " switch where while as catch false is nil super self throw throws true try convenience"
     " dynamic final lazy mutating nonmutating optional override required some weak unowned",
     "Any AnyObject Int Int8 Int16 Int32 Int64 UInt Double Float Bool String Character Array"
     " Dictionary Set Optional Void Self"},
    {"Rust",
     "as async await break const continue crate dyn else enum extern false fn for if impl in"
     " let loop match mod move mut pub ref return self Self static struct super trait true type"
     " unsafe use where while abstract become box do final macro override priv try typeof"
     " unsized virtual yield union",
     "bool char str i8 i16 i32 i64 i128 isize u8 u16 u32 u64 u128 usize f32 f64 String Vec"
     " Option Result Box Rc Arc Cell RefCell HashMap Some None Ok Err"},
    {"Python",
     "and as assert async await break class continue def del elif else except finally for from"
     " global if import in is lambda nonlocal not or pass raise return try while with yield True"
     " False None match case",
     "int float complex bool str bytes list tuple dict set frozenset object type print len range"
     " open enumerate zip map filter isinstance super self __init__"},
    {"SQL",
     "select from where and or not in is null like between exists insert into values update"
     " set delete create alter drop table view index primary key foreign references unique"
     " default check constraint join inner left right full outer cross on as distinct group by"
     " order having union all begin commit rollback case when then else end limit offset with"
     " over partition asc desc fetch first next rows only qualify window filter lateral"
     " recursive returning pivot unpivot lambda describe summarize show attach detach using"
     " natural intersect except",
     ""},
    {"Oracle SQL",
     "select from where and or not in is null like between exists insert into values update"
     " set delete merge create alter drop table view index sequence trigger modify grant revoke"
     " commit rollback savepoint join inner left right outer on as group by order having union"
     " connect start with prior begin declare end if then else elsif loop while for exit"
     " return procedure function package body cursor exception when raise others all any asc desc "
     "case"
     " distinct",
     "number varchar2 varchar char nchar clob blob bfile date timestamp interval pls_integer"
     " binary_integer boolean rowid rowtype integer float long raw"},
    {"Bash",
     "if then else elif fi case esac for while until do done in function select time return"
     " break continue local export readonly declare typeset eval exec source alias unalias echo"
     " printf cd pwd exit set unset test trap shift getopts",
     ""},
    {"PowerShell",
     "begin break catch continue data do dynamicparam else elseif end exit filter finally for"
     " foreach from function if in param process return switch throw trap try until while"
     " class enum using namespace",
     ""},
    {"Lua",
     "and break do else elseif end false for function goto if in local nil not or repeat return"
     " then true until while",
     "print type pairs ipairs tostring tonumber require pcall error setmetatable getmetatable"
     " table string math io os"},
    {"Ruby",
     "alias and begin break case class def defined? do else elsif end ensure false for if in"
     " module next nil not or redo rescue retry return self super then true undef unless until"
     " when while yield attr_accessor attr_reader attr_writer require require_relative include"
     " extend puts print",
     ""},
    {"Perl",
     "if elsif else unless while until for foreach do sub return last next redo my our local"
     " use require package no and or not eq ne lt gt le ge cmp print printf say chomp chop"
     " split join push pop shift unshift keys values each defined undef ref bless wantarray",
     ""},
    {"Pascal",
     "and array asm begin case const constructor destructor div do downto else end except file"
     " finally for function goto if implementation in inherited interface label mod nil not"
     " object of on or packed procedure program record repeat set shl shr string then to try"
     " type unit until uses var while with xor",
     "integer real boolean char byte word longint cardinal single double extended shortint"
     " smallint int64 pchar ansistring"},
    {"Fortran",
     "program end subroutine function module contains use implicit none double precision"
     " parameter dimension allocatable allocate deallocate intent in out inout pointer target"
     " type interface call return if then else elseif do while select case default"
     " stop continue goto exit cycle print write read open close format data common"
     " equivalence external intrinsic save",
     "integer real complex logical character"},
    {"CMake",
     "if elseif else endif foreach endforeach while endwhile function endfunction macro endmacro"
     " break continue return set unset message include find_package add_executable add_library"
     " target_link_libraries target_include_directories target_compile_definitions"
     " target_compile_options target_sources add_subdirectory add_custom_command"
     " add_custom_target add_definitions add_dependencies install project"
     " cmake_minimum_required option list string file configure_file",
     ""},
    {"Dart",
     "abstract as assert async await break case catch class const continue covariant"
     " default deferred do else enum export extends extension external factory false final"
     " finally for get hide if implements import in interface is late library mixin new null on"
     " operator part required rethrow return set show static super switch sync this"
     " throw true try typedef var when while with yield",
     ""},
    {"Julia",
     "baremodule begin break catch const continue do else elseif end export false finally for"
     " function global if import in isa let local macro module mutable primitive quote return"
     " struct true try type using where while abstract",
     "Int Int8 Int16 Int32 Int64 UInt Float16 Float32 Float64 Bool Char String Array Vector"
     " Matrix Dict Set Tuple Nothing Any Number Real Complex"},
    {"R",
     "if else for while repeat function return break next in TRUE FALSE NULL NA Inf NaN T F",
     "c list vector matrix data.frame factor print cat paste length names dim nrow ncol sum mean"
     " sapply lapply apply library require"},
    {"TypeScript",
     "abstract as asserts async await break case catch class const constructor continue"
     " debugger declare default delete do else enum export extends false finally for"
     " function get if implements import in infer instanceof interface is keyof let module"
     " namespace new null of override private protected public readonly require"
     " return satisfies set static super switch this throw true try type typeof var void while"
     " with yield",
     "any unknown never void string number boolean bigint symbol object undefined Array"
     " ReadonlyArray Promise Record Partial Required Readonly Pick Omit Exclude Extract"
     " NonNullable ReturnType Awaited Map Set WeakMap Date RegExp Error Function Object String"
     " Number Boolean Symbol BigInt console"},
    {"PHP", "", ""},
    {"Tcl",
     "after append array binary break catch cd clock close concat continue"
     " eof error eval exec exit expr fconfigure file fileevent flush"
     " for foreach format gets glob global if incr info interp join lappend lindex"
     " linsert list llength load lrange lreplace lsearch lset lsort"
     " namespace open package pid proc puts pwd read regexp regsub rename return scan seek set"
     " socket source split string subst switch tell throw time trace try unset update"
     " uplevel upvar variable vwait while",
     "bell bind bindtags button canvas checkbutton clipboard destroy entry event focus font frame"
     " grab grid image label labelframe listbox menu menubutton message pack panedwindow place"
     " radiobutton scale scrollbar selection spinbox text tk tkwait toplevel winfo wm"},
    {"TOML", "true false inf nan", ""},
    {"CoffeeScript",
     "and break by catch class continue delete do else extends false finally for if in"
     " instanceof is isnt loop new no not null of off on or return super switch then this throw"
     " true try typeof undefined unless until when while yes yield await",
     "Array Boolean Date Error Function JSON Math Number Object Promise RegExp String Symbol"
     " console document window require module exports"},
    {"T-SQL",
     "add all alter and any as asc authorization backup begin between break browse bulk by"
     " cascade case check checkpoint close clustered coalesce collate column commit compute"
     " constraint contains continue convert create cross current current_date"
     " current_time current_timestamp current_user cursor database dbcc deallocate declare"
     " default delete deny desc distinct distributed double drop else end"
     " escape except exec execute exists exit external fetch file fillfactor for foreign"
     " freetext from full function goto grant group having holdlock identity"
     " identity_insert identitycol if in index inner insert intersect into is join key kill"
     " left like load merge nocheck nonclustered not null nullif of off"
     " on open option or order outer over percent pivot plan"
     " precision primary print proc procedure public raiserror read readtext reconfigure"
     " references replication restore restrict return revert revoke right rollback rowcount"
     " rowguidcol rule save schema select session_user set shutdown some statistics"
     " system_user table tablesample then to top tran transaction trigger truncate"
     " union unique unpivot update updatetext use user values varying view waitfor when where"
     " while with writetext",
     "bigint binary bit char date datetime datetime2 datetimeoffset decimal float geography"
     " geometry hierarchyid image int money nchar ntext numeric nvarchar real rowversion"
     " smalldatetime smallint smallmoney sql_variant text time timestamp tinyint"
     " uniqueidentifier varbinary varchar xml"},
    {"MySQL",
     "select insert update delete replace from where join inner left right outer cross union"
     " having group order limit offset create alter drop truncate table view index database"
     " schema procedure function trigger event",
     "and as asc auto_increment begin between binary both by case cast collate column commit"
     " constraint default desc distinct else end exists false for foreign if ignore in into is"
     " key like not null on or primary references rename rollback set start then transaction"
     " true unique unsigned using values when with zerofill"},
    {"Haskell",
     "case class data default deriving do else family foreign if import in infix infixl infixr"
     " instance let mdo module newtype of then type where forall",
     ""},
    {"Erlang",
     "after and andalso band begin bnot bor bsl bsr bxor case catch cond div end fun if let not"
     " of or orelse receive rem try when xor",
     "abs atom_to_list binary_to_list element erlang exit float hd integer_to_list is_atom"
     " is_binary is_boolean is_float is_function is_integer is_list is_number is_pid is_tuple"
     " length list_to_atom list_to_integer list_to_tuple node now process_info registered"
     " round self size spawn spawn_link throw tl trunc tuple_to_list whereis"},
    {"Lisp",
     "defun defvar defparameter defconstant defmacro defstruct defclass defmethod lambda let"
     " let* if cond case when unless do dolist dotimes loop return return-from setq setf progn"
     " prog1 and or not quote function eval apply funcall car cdr cons list append length nil"
     " t",
     ""},
    {"Scheme",
     "define define-syntax lambda let let* letrec if cond case else and or not begin do quote"
     " quasiquote unquote set! delay syntax-rules call/cc call-with-current-continuation car"
     " cdr cons list append length map for-each apply display newline",
     ""},
    {"Clojure",
     "def defn defn- defmacro defmulti defmethod defprotocol defrecord deftype definterface let"
     " letfn fn if if-let if-not when when-let when-not cond condp case do doseq dotimes loop"
     " recur for while try catch finally throw ns require import use refer in-ns quote var set!"
     " new nil true false and or not",
     ""},
    {"MATLAB",
     "arguments break case catch classdef continue else elseif end enumeration events for"
     " function global if methods otherwise parfor persistent properties return spmd switch"
     " try while",
     ""},
    {"COBOL",
     "accept add alter call cancel close compute continue delete display divide else end"
     " evaluate exit go goback if initialize inspect merge move multiply open perform read"
     " release return rewrite search set sort start stop string subtract unstring write",
     "identification environment configuration input-output file-control data working-storage"
     " linkage procedure division section picture pic value occurs redefines usage comp comp-3"
     " binary program-id author select assign organization access record key status"},
    {"Ada",
     "abort abs abstract accept access aliased all and array at begin body case constant"
     " declare delay delta digits do else elsif end entry exception exit for function generic"
     " goto if in interface is limited loop mod new not null of or others out overriding"
     " package pragma private procedure protected raise range record rem renames requeue"
     " return reverse select separate some subtype synchronized tagged task terminate then"
     " type until use when while with xor",
     ""},
    {"Assembly",
     "mov movzx movsx lea push pop pushad popad add sub mul imul div idiv inc dec cmp test and"
     " or xor not neg shl shr sal sar rol ror jmp je jne jz jnz jg jge jl jle ja jae jb jbe jc"
     " jnc call ret leave nop int iret syscall sysret loop enter xchg cbw cwd cdq cqo sete setne"
     " setg setl stos movs cmps scas cld std cli sti hlt",
     ""},
    {"Visual Basic",
     "addhandler addressof alias and andalso as byref byval call case catch"
     " class const continue"
     " declare default delegate dim do each else elseif end endif"
     " enum erase error event exit false finally for friend function get gettype"
     " getxmlnamespace global gosub goto handles if implements imports in inherits interface"
     " is isnot let lib like loop me mod module mustinherit mustoverride mybase myclass"
     " namespace narrowing new next not nothing notinheritable notoverridable of on operator"
     " option optional or orelse overloads overridable overrides paramarray partial private"
     " property protected public raiseevent readonly redim rem removehandler resume return"
     " select set shadows shared static step stop structure sub synclock then throw to true"
     " try trycast typeof using wend when while widening with withevents writeonly xor",
     "boolean byte char date decimal double integer long object sbyte short single string"
     " uinteger ulong ushort variant"},
    {"Verilog",
     "always always_comb always_ff always_latch and assign automatic begin buf bufif0 bufif1"
     " case casex casez class cmos assert break continue deassign default defparam disable edge "
     "else end endcase"
     " endclass endfunction endgenerate endinterface endmodule endpackage endprimitive"
     " endspecify endtable endtask enum event do for force foreach forever fork function generate "
     "genvar"
     " highz0 highz1 if ifnone import initial inout input interface join join_any join_none"
     " large localparam macromodule medium modport module nand negedge nmos nor not notif0 notif1 "
     "or"
     " output package parameter pmos posedge primitive pull0 pull1 pulldown pullup rcmos"
     " release repeat return rnmos rpmos rtran rtranif0 rtranif1 scalared signed small specify"
     " specparam strong0 strong1 struct supply0 supply1 table task tran tranif0 tranif1"
     " typedef union unique unsigned vectored void wait wand weak0 weak1 while wor xnor xor",
     "wire reg logic bit byte shortint int longint integer real realtime time tri tri0 tri1"
     " triand trior trireg string"},
    {"VHDL",
     "abs access after alias all and architecture array assert attribute begin block body"
     " buffer bus case component configuration constant disconnect downto else elsif end"
     " entity exit file for function generate generic group guarded if impure in inertial"
     " inout is label library linkage literal loop map mod nand new next nor not null of on"
     " open or others out package port postponed procedure process pure range record register"
     " reject rem report return rol ror select severity shared signal sla sll sra srl subtype"
     " then to transport type unaffected units until use variable wait when while with xnor"
     " xor",
     ""},
    {"GDScript",
     "and as assert await break breakpoint class class_name const continue elif else enum"
     " export extends for func if in is match namespace not onready or pass preload puppet"
     " remote return self signal static super tool trait var void while yield",
     "bool int float String Vector2 Vector2i Vector3 Vector3i Color Rect2 Transform2D"
     " Transform3D Basis Quaternion Plane AABB Array Dictionary PackedByteArray NodePath RID"
     " Object Node Node2D Node3D Sprite2D Area2D RigidBody3D CharacterBody2D Callable Signal"
     " StringName"},
    {"Nim",
     "addr and as asm bind block break case cast concept const continue converter defer"
     " discard distinct div do elif else enum except export finally for from func if"
     " import in include interface is isnot iterator let macro method mixin mod nil not notin"
     " object of or out proc ptr raise ref return shl shr static template try tuple type using"
     " var when while xor yield",
     ""},
    {"Zig",
     "addrspace align allowzero and anyframe anytype asm async await break callconv catch"
     " comptime const continue defer else enum errdefer error export extern false fn for if"
     " inline linksection noalias noinline nosuspend null opaque or orelse packed pub resume"
     " return struct suspend switch test threadlocal true try undefined union unreachable"
     " usingnamespace var volatile while",
     ""},
    {"Nix", "assert builtins else if import in inherit let or rec then with true false null", ""},
    {"Inno Setup",
     "setup files icons run uninstallrun registry dirs languages messages custommessages code"
     " tasks components types ini installdelete uninstalldelete",
     ""},
    {"F#",
     "abstract and as assert base begin class default delegate do done downcast downto elif"
     " else end exception extern false finally fixed for fun function global if in inherit"
     " inline interface internal lazy let match member module mutable namespace new not null"
     " of open or override private public rec return static struct then to true"
     " try type upcast use val void when while with yield",
     "bool byte sbyte char decimal double single float float32 int int8 int16 int32 int64 uint"
     " uint8 uint16 uint32 uint64 nativeint list array option seq string unit obj exn Map Set"
     " Async Task"},
    {"Protobuf",
     "syntax edition package import option message enum service rpc returns stream repeated"
     " optional required oneof map reserved extend extensions to public weak group default"
     " deprecated true false",
     "double float int32 int64 uint32 uint64 sint32 sint64 fixed32 fixed64 sfixed32 sfixed64"
     " bool string bytes"},
    {"Terraform",
     "resource data provider variable output locals module terraform backend provisioner"
     " connection lifecycle dynamic for_each count depends_on if else endif for in endfor true"
     " false null",
     "string number bool list map set object tuple any"},
    {"Dockerfile",
     "FROM RUN CMD LABEL MAINTAINER EXPOSE ENV ADD COPY ENTRYPOINT VOLUME USER WORKDIR ARG"
     " ONBUILD STOPSIGNAL HEALTHCHECK SHELL AS",
     ""},
};

// Sets in other slots, appended after slots 0 and 1 in this order.
struct FurtherSet
{
    const char *language;
    int slot;
    const char *words;
};

constexpr FurtherSet kFurtherSets[] = {
    {"HTML",
     0,
     "a abbr address area article aside audio b base bdi bdo blockquote body br button canvas"
     " caption cite code col colgroup data datalist dd del details dfn dialog div dl dt em"
     " embed fieldset figcaption figure footer form h1 h2 h3 h4 h5 h6 head header hgroup hr"
     " html i iframe img input ins kbd label legend li link main map mark menu meta meter nav"
     " noscript object ol optgroup option output p param picture pre progress q rp rt ruby s"
     " samp script section select slot small source span strong style sub summary sup"
     " table tbody td template textarea tfoot th thead time title tr track u ul var video wbr"
     " svg path"
     " accept accept-charset accesskey action align alt async autocomplete autofocus autoplay"
     " charset checked class cols colspan content contenteditable controls crossorigin"
     " data-id datetime default defer dir disabled download draggable"
     " enctype for formaction headers height hidden high href hreflang"
     " http-equiv id inputmode lang list loop low max maxlength media"
     " method min minlength multiple muted name novalidate open optimum pattern"
     " placeholder poster preload readonly rel required reversed rows"
     " rowspan sandbox scope selected size sizes spellcheck src srcdoc srclang srcset"
     " start step tabindex target translate type value width wrap"},
    {"CSS",
     0,
     "align-content align-items align-self animation animation-delay animation-direction"
     " animation-duration animation-fill-mode animation-iteration-count animation-name"
     " animation-play-state animation-timing-function aspect-ratio"
     " background"
     " background-clip background-color background-image"
     " background-position background-repeat background-size border"
     " border-bottom border-bottom-color border-bottom-left-radius border-bottom-right-radius"
     " border-bottom-style border-bottom-width border-collapse border-color"
     " border-left border-left-color border-left-style border-left-width border-radius"
     " border-right border-right-color border-right-style border-right-width border-spacing"
     " border-style border-top border-top-color border-top-left-radius border-top-right-radius"
     " border-top-style border-top-width border-width bottom box-shadow box-sizing"
     " clip-path color content"
     " cursor direction display filter flex"
     " flex-basis flex-direction flex-flow flex-grow flex-shrink flex-wrap float font"
     " font-family font-size font-style font-weight gap grid grid-area"
     " grid-auto-columns grid-auto-flow grid-auto-rows grid-column grid-row"
     " grid-template-areas grid-template-columns grid-template-rows height inset"
     " justify-content justify-items justify-self left letter-spacing line-height list-style"
     " margin margin-bottom margin-left margin-right margin-top max-height max-width"
     " min-height min-width object-fit opacity order outline outline-offset"
     " overflow overflow-wrap overflow-x overflow-y padding padding-bottom padding-left"
     " padding-right padding-top place-content pointer-events position resize right row-gap"
     " text-align text-decoration text-overflow"
     " text-shadow text-transform top transform transform-origin transition transition-delay"
     " transition-duration transition-property transition-timing-function user-select"
     " vertical-align visibility white-space width word-break writing-mode"
     " z-index"},
    {"CSS",
     1,
     "active checked default disabled empty enabled first first-child first-of-type focus"
     " focus-within hover in-range invalid last-child last-of-type link not nth-child"
     " nth-last-child nth-last-of-type nth-of-type only-child only-of-type optional"
     " out-of-range read-only read-write required root target valid visited"},
    {"CSS", 4, "after before first-letter first-line marker placeholder selection backdrop"},
    {"Dart",
     3,
     "bool int double num String List Map Set Iterable Object Future Stream Function dynamic"
     " void Null Never Symbol Type Runes Comparable Duration DateTime RegExp StringBuffer Uri"},
    {"Zig",
     3,
     "i8 i16 i32 i64 i128 isize u8 u16 u32 u64 u128 usize f16 f32 f64 f80 f128 bool void"
     " noreturn type anyerror anyopaque comptime_int comptime_float c_char c_short c_ushort"
     " c_int c_uint c_long c_ulong c_longlong c_ulonglong"},
    {"PHP",
     4,
     "abstract and array as break case catch class clone const continue declare"
     " default do echo else elseif empty endfor endforeach endif endswitch endwhile"
     " enum eval exit extends final finally fn for foreach function global goto if implements"
     " include include_once instanceof insteadof interface isset list match namespace new or"
     " print private protected public readonly require require_once return static switch"
     " throw trait try unset use var while xor yield true false null int float string bool"
     " void iterable object mixed never self parent"},
    {"Inno Setup",
     1,
     "appname appversion appvername appid apppublisher apppublisherurl architecturesallowed"
     " architecturesinstallin64bitmode compression defaultdirname defaultgroupname"
     " disableprogramgrouppage licensefile outputbasefilename outputdir privilegesrequired"
     " setupiconfile solidcompression uninstalldisplayicon wizardstyle versioninfoversion"},
    {"Inno Setup",
     2,
     "source destdir destname flags name filename parameters type components tasks check"
     " minversion onlybelowversion description groupdescription valuetype valuename valuedata"
     " root subkey workingdir statusmsg"},
    {"Assembly",
     2,
     "eax ebx ecx edx esi edi esp ebp ax bx cx dx si di sp bp al bl cl dl ah bh ch dh rax rbx"
     " rcx rdx rsi rdi rsp rbp r8 r9 r10 r11 r12 r13 r14 r15 xmm0 xmm1 xmm2 xmm3 xmm4 xmm5"
     " xmm6 xmm7 cs ds es fs gs ss eflags rip"},
    {"Assembly",
     3,
     "section segment global extern db dw dd dq dt resb resw resd resq equ times org bits proc"
     " endp end struc endstruc byte word dword qword ptr offset align default cpu"},
};

} // namespace

QList<KeywordSet> keywordSets(const QString &language)
{
    QList<KeywordSet> sets;
    for (const KeywordRow &row : kKeywordRows) {
        if (language != QLatin1String(row.language))
            continue;
        if (*row.primary)
            sets.append({0, QByteArray(row.primary)});
        if (*row.secondary)
            sets.append({1, QByteArray(row.secondary)});
        break;
    }
    for (const FurtherSet &set : kFurtherSets) {
        if (language == QLatin1String(set.language) && *set.words)
            sets.append({set.slot, QByteArray(set.words)});
    }
    return sets;
}

} // namespace codelang
