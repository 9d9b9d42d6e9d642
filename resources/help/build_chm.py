#!/usr/bin/env python3
"""Compiles one language's help sources into a CHM file with chmcmd.

    build_chm.py SOURCE_DIR SHARED_DIR WORK_DIR OUTPUT_CHM

SOURCE_DIR holds the language's project (*.hhp), table of contents (*.hhc),
index (*.hhk) and topics (*.htm), written in UTF-8; SHARED_DIR holds the files
every language uses (the style sheet). The HTML Help viewer reads a help
file's table of contents, index and titles in the code page of the help
file's language, so every text file is written to WORK_DIR in that code page
(its charset declaration changed to match) before chmcmd compiles it there.
A character the code page cannot hold stops the build.
"""
import os
import pathlib
import re
import shutil
import subprocess
import sys

# Language identifier of the project's "Language=" line -> code page, and the
# charset name its pages declare.
CODE_PAGES = {
    0x0409: ("cp1252", "windows-1252"),
    0x0404: ("cp950", "big5"),
}
TEXT_SUFFIXES = {".hhp", ".hhc", ".hhk", ".htm", ".html", ".css"}
CHARSET = re.compile(r"charset=utf-8", re.IGNORECASE)


def fail(message):
    print(f"build_chm: {message}", file=sys.stderr)
    sys.exit(1)


def project_of(source_dir):
    projects = sorted(source_dir.glob("*.hhp"))
    if len(projects) != 1:
        fail(f"{source_dir} must hold exactly one .hhp project, found {len(projects)}")
    return projects[0]


def language_of(project):
    match = re.search(r"^Language=(0x[0-9A-Fa-f]+)", project.read_text(encoding="utf-8"), re.MULTILINE)
    if not match or int(match.group(1), 16) not in CODE_PAGES:
        fail(f"{project}: a Language= line with one of {[hex(k) for k in CODE_PAGES]} is needed")
    return int(match.group(1), 16)


def copy_transcoded(source, target, code_page, charset):
    if source.suffix.lower() not in TEXT_SUFFIXES:
        shutil.copyfile(source, target)
        return
    text = source.read_text(encoding="utf-8")
    text = CHARSET.sub(f"charset={charset}", text)
    try:
        data = text.encode(code_page)
    except UnicodeEncodeError as error:
        line = text.count("\n", 0, error.start) + 1
        fail(f"{source}:{line}: {text[error.start:error.end]!r} has no place in code page {code_page}")
    # The Windows tools expect CRLF line ends in the project file.
    if source.suffix.lower() == ".hhp":
        data = data.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")
    target.write_bytes(data)


def compile_help(source_dir, shared_dir, work_dir):
    """Transcodes the sources into work_dir and compiles them there.

    Returns the compiled file and chmcmd's warnings (a file or link it could
    not find); raises RuntimeError when nothing was compiled."""
    project = project_of(source_dir)
    code_page, charset = CODE_PAGES[language_of(project)]
    if work_dir.exists():
        shutil.rmtree(work_dir)
    work_dir.mkdir(parents=True)
    for folder in (shared_dir, source_dir):
        for source in sorted(folder.iterdir()):
            if source.is_file():
                copy_transcoded(source, work_dir / source.name, code_page, charset)

    compiled = work_dir / (project.stem + ".chm")
    chmcmd = os.environ.get("CHMCMD", "chmcmd")
    result = subprocess.run([chmcmd, "--verbosity", "1", project.name], cwd=work_dir,
                            capture_output=True, text=True, errors="replace")
    if result.returncode != 0 or not compiled.is_file():
        raise RuntimeError(f"chmcmd did not compile {project.name} (exit {result.returncode}):\n"
                           f"{result.stdout}{result.stderr}")
    warnings = [line for line in result.stdout.splitlines() if line.startswith("Warning")]
    return compiled, warnings


def main():
    if len(sys.argv) != 5:
        fail("usage: build_chm.py SOURCE_DIR SHARED_DIR WORK_DIR OUTPUT_CHM")
    source_dir, shared_dir, work_dir, output = (pathlib.Path(a) for a in sys.argv[1:])
    try:
        compiled, warnings = compile_help(source_dir, shared_dir, work_dir)
    except RuntimeError as error:
        fail(str(error))
    if warnings:
        fail("\n  ".join([f"chmcmd warned about the sources in {source_dir}:"] + warnings))
    output.parent.mkdir(parents=True, exist_ok=True)
    shutil.copyfile(compiled, output)


if __name__ == "__main__":
    main()
