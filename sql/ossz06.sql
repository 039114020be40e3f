-- Total of the current year's section: the sum of its cost blocks already built.
SELECT 2 AS tipus, jarmu.jarmu AS jarmu, 0 AS blokk, 'Idei költségek összesen' AS cim,
       COALESCE(k.ar, 0) AS ar
FROM jarmu
LEFT JOIN (SELECT jarmu, SUM(ar) AS ar
           FROM tmpossz
           WHERE tipus = 1
           GROUP BY jarmu) AS k ON k.jarmu = jarmu.jarmu;
