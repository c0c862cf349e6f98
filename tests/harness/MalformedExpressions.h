#pragma once
// Bracketed expressions that cannot be worked out, each with what is wrong with it as the user is
// told. Both evaluators meet them: the modeller's "~(...)" line and the companion's calculator.
struct MalformedExpression {
    const char* text;
    const char* problem;
};

inline constexpr MalformedExpression kMalformedExpressions[] = {
    {"(3*(2+", "a number is missing after \"+\""},
    {"(2+*3)", "a number is missing between \"+\" and \"*\""},
    {"(*3+1)", "a number is missing before \"*\""},
    {"(5 5)", "an operator is missing between \"5\" and \"5\""},
    {"(2)(3)", "an operator is missing between \")\" and \"(\""},
    {"(2sin30)", "an operator is missing between \"2\" and \"sin\""},
    {"(3+sin)", "a number is missing after \"sin\""},
    {"(abc)", "\"abc\" is not a number, an operator or a function"},
    {"(2+x1)", "\"x\" is not a number, an operator or a function"},
    {"((2+3)", "a bracket is not closed"},
    {"(2+3))", "\")\" closes no bracket"},
    {"(2+())", "a pair of brackets holds nothing"},
};
