# Text helpers that read what comes from outside: the Markdown of AI answers
# and text files in a code page.
# The chat's two readers are compiled in: the AI library that holds them
# would bring every window it opens into the build.
zelmora_fuzz_target(markdown SOURCES harnesses/Markdown.cpp ${PROJECT_SOURCE_DIR}/src/ai/chat/MarkdownHelper.cpp
  ${PROJECT_SOURCE_DIR}/src/ai/chat/ChatRtfReader.cpp INCLUDES ${PROJECT_SOURCE_DIR}/src/ai/chat LIBS zforms)
zelmora_fuzz_target(code_page_text SOURCES harnesses/CodePageText.cpp LIBS zapp korcore)
