SELECT a."b c", 'x''y' -- note
FROM t WHERE n >= 10.5 /* c */ AND @@version <> $1