SELECT
	"a""b"
FROM
	"t" AS "x""y"