# Text helpers that read what comes from outside: the Markdown of AI answers
# and text files in a code page.
zelmora_fuzz_target(markdown SOURCES harnesses/Markdown.cpp LIBS zai)
zelmora_fuzz_target(code_page_text SOURCES harnesses/CodePageText.cpp LIBS zapp korcore)
